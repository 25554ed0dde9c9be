// The free-time rule and the whole numbers it reads: tapes in SP and LP,
// empty lengths, and the edges of 32-bit lengths.
#include "core/FreeTime.h"
#include "dbase/Error.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// SP and LP name the two values of a slot's speed flag. Any SP slot makes the tape count at its
// written length; with none, the cases expect it to count double.
constexpr bool SP = true;
constexpr bool LP = false;

// Fills the seven film slots from up to seven texts, in order. Slots that are not given stay empty
// QStrings, which the rule treats as films of no length.
std::array<QString, 7> Films(std::initializer_list<const char *> lengths)
{
    std::array<QString, 7> films;
    int i = 0;
    for (const char *length : lengths)
        films[i++] = QString::fromLatin1(length);
    return films;
}

// Value-initialised, so every slot not given is false, which is LP.
std::array<bool, 7> Speeds(std::initializer_list<bool> speeds)
{
    std::array<bool, 7> sp{};
    int i = 0;
    for (bool speed : speeds)
        sp[i++] = speed;
    return sp;
}

// Returns the message of a dbase::Error thrown by fn, or an empty string if nothing is thrown. Any
// other exception is not caught and leaves the test.
QString FailureOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const dbase::Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Tracing the first two cases: tape 240 with films 90 and 60. With one SP slot the result is 240 -
// 90 - 60 = 90. With all slots LP it is 2 * 240 - 90 - 60 = 330. An empty tape length gives no
// result at all. Negative lengths are just numbers: 2 * -30 - (-10) = -50.
TEST(FreeTime, TapesInSpAndLp)
{
    struct Case
    {
        const char *tape;
        std::array<QString, 7> films;
        std::array<bool, 7> sp;
        std::optional<qint64> expected;
    } cases[] = {
        {"240", Films({"90", "60"}), Speeds({SP, LP}), 90},
        {"240", Films({"90", "60"}), Speeds({LP, LP}), 330},
        // A speed of an empty slot counts like any other.
        {"240", Films({"90", "60"}), Speeds({LP, LP, LP, LP, LP, LP, SP}), 90},
        {"180", Films({}), Speeds({}), 360},
        {"240", Films({"150", "100"}), Speeds({SP, SP}), -10},
        {"", Films({"90", "60"}), Speeds({SP}), std::nullopt},
        {"180", Films({"90", "60", "20"}), Speeds({SP, LP, LP}), 10},
        {"180", Films({"90", "60", "20"}), Speeds({LP, LP, LP}), 190},
        {"180", Films({"90", "", "60", "", "20"}), Speeds({}), 190},
        {"240", Films({}), Speeds({}), 480},
        {"180", Films({"100", "100"}), Speeds({SP, SP}), -20},
        {"-30", Films({"-10"}), Speeds({}), -50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecalculateFreeTime(QString::fromLatin1(c.tape), c.films, c.sp), c.expected)
            << c.tape << " " << c.films[0].toStdString();
}

// The lengths sit at the 32-bit limits, so both the tape length and the film sum overflow qint32.
// The expected values are therefore built in qint64 as well, e.g. 2 * max - 7 * min.
TEST(FreeTime, SumsInSixtyFourBits)
{
    const QString max = QString::number(std::numeric_limits<qint32>::max());
    const QString min = QString::number(std::numeric_limits<qint32>::min());
    std::array<QString, 7> films;
    films.fill(min);
    EXPECT_EQ(RecalculateFreeTime(max, films, Speeds({})),
              2 * qint64(std::numeric_limits<qint32>::max()) -
                  7 * qint64(std::numeric_limits<qint32>::min()));
    films.fill(max);
    EXPECT_EQ(RecalculateFreeTime(min, films, Speeds({SP})),
              qint64(std::numeric_limits<qint32>::min()) -
                  7 * qint64(std::numeric_limits<qint32>::max()));
}

// The films are read before the tape, so when both are bad the film's text is reported: "240,5"
// with film "x" names 'x'. Commas, dots, leading spaces, a lone sign and values outside 32 bits
// all fail.
TEST(FreeTime, LengthsThatAreNoWholeNumbersStopIt)
{
    struct Case
    {
        const char *tape;
        std::array<QString, 7> films;
        const char *message;
    } cases[] = {
        {"180", Films({"90", "90,5"}), "'90,5' is not a valid integer value"},
        {"180", Films({"90.5"}), "'90.5' is not a valid integer value"},
        // The films are read first, also when the tape length is empty.
        {"", Films({"-"}), "'-' is not a valid integer value"},
        {"240,5", Films({"x"}), "'x' is not a valid integer value"},
        {"240,5", Films({"90"}), "'240,5' is not a valid integer value"},
        {"180", Films({"2147483648"}), "'2147483648' is not a valid integer value"},
        {"-2147483649", Films({}), "'-2147483649' is not a valid integer value"},
        {"180", Films({" 90"}), "' 90' is not a valid integer value"},
        {"+", Films({}), "'+' is not a valid integer value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FailureOf([&] {
                      RecalculateFreeTime(QString::fromLatin1(c.tape), c.films, Speeds({}));
                  }),
                  QString::fromLatin1(c.message))
            << c.tape;
}

// An empty string reads as 0. A leading plus sign, a negative zero and leading zeros are all
// accepted. The accepted range is exactly that of qint32.
TEST(FreeTime, WholeNumbers)
{
    EXPECT_EQ(WholeNumber(QString()), 0);
    EXPECT_EQ(WholeNumber("+7"), 7);
    EXPECT_EQ(WholeNumber("-0"), 0);
    EXPECT_EQ(WholeNumber("0090"), 90);
    EXPECT_EQ(WholeNumber("2147483647"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(WholeNumber("-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(FailureOf([] { WholeNumber("99999999999999999999"); }),
              "'99999999999999999999' is not a valid integer value");
}

// The width includes a minus sign, so -999 fits four characters but -1000 does not. -30064771065
// takes 12 characters and so fits 14.
TEST(FreeTime, WhatFitsANumberColumn)
{
    struct Case
    {
        qint64 value;
        int width;
        bool fits;
    } cases[] = {
        {9999, 4, true},   {10000, 4, false}, {-999, 4, true},
        {-1000, 4, false}, {0, 1, true},      {-30064771065, 14, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitsNumberColumn(c.value, c.width), c.fits) << c.value << " " << c.width;
}
