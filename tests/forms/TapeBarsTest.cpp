// The tape arithmetic by numbers: position bars, distribution bar with its
// 480-pixel limit, reading of minutes and of the cassette length, speed
// boxes, lent mark and the loan card's "Zpět".
#include "records/TapeBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tapebars;

namespace {

using Films = std::array<qint64, FilmCount>;
using Bar = std::array<Span, FilmCount>;

} // namespace

namespace tapebars {
void PrintTo(const Span &span, std::ostream *out)
{
    *out << "{left " << span.left << ", width " << span.width << "}";
}
} // namespace tapebars

TEST(TapeBars, DivideHalfEvenSendsAnExactHalfToTheEvenNeighbour)
{
    struct Case
    {
        qint64 num, den, expected;
    } cases[] = {
        {25, 10, 2},
        {35, 10, 4},
        {165, 10, 16},
        {-25, 10, -2},
        {-35, 10, -4},
        {26, 10, 3},
        {24, 10, 2},
        {-26, 10, -3},
        {0, 7, 0},
        {1, 3, 0},
        {2, 3, 1},
        {-1, 2, 0},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1, 1},
        // a rest near a huge divisor must not overflow when halved
        {std::numeric_limits<qint64>::max() - 1, std::numeric_limits<qint64>::max(), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DivideHalfEven(c.num, c.den), c.expected) << c.num << " / " << c.den;
}

TEST(TapeBars, NumberFieldsReadAsWholeMinutes)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        qint64 expected;
    } cases[] = {
        {90.5, 90},
        {91.5, 92},
        {16.5, 16},
        {2.5, 2},
        {3.5, 4},
        {90.49, 90},
        {90.51, 91},
        {-2.5, -2},
        {-3.5, -4},
        {-0.4, 0},
        {0, 0},
        {120, 120},
        {1e300, MaxMinutes},
        {-inf, -MaxMinutes},
        {std::nan(""), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WholeMinutes(c.value), c.expected) << c.value;
}

TEST(TapeBars, OnlyAWholeLengthAboveZeroGivesBars)
{
    struct Case
    {
        const char16_t *text;
        std::optional<qint64> expected;
    } cases[] = {
        {u"240", 240},
        {u"1", 1},
        {u"0240", 240},
        {u"+240", 240},
        {u" 240 ", 240},
        {u"99999", 99999},
        {u"", std::nullopt},
        {u"0", std::nullopt},
        {u"000", std::nullopt},
        {u"-10", std::nullopt},
        {u"-0", std::nullopt},
        {u"240,5", std::nullopt},
        {u"240.5", std::nullopt},
        {u"abc", std::nullopt},
        {u"2 40", std::nullopt},
        {u"+", std::nullopt},
        // too long to be a number of minutes in 64 bits
        {u"9999999999999999999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CassetteLength(QStringView(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(TapeBars, PositionScaleIsFourPlacesHalfToEven)
{
    struct Case
    {
        qint64 length;
        bool sp;
        qint64 expected;
    } cases[] = {
        {240, true, 7083},
        {240, false, 3542},
        {200, true, 8500},
        {200, false, 4250},
        {100, true, 17000},
        {1, true, 1700000},
        // 5312.5 and 1562.5 ten-thousandths: the half goes to the even neighbour
        {320, true, 5312},
        {1088, true, 1562},
        {13600, false, 62},
        // a tape so long that a minute is less than a ten-thousandth of a pixel
        {5'000'000, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PositionScale(c.length, c.sp), c.expected) << c.length << (c.sp ? " SP" : " LP");
}

TEST(TapeBars, PositionBars)
{
    struct Case
    {
        qint64 length, start, end;
        bool sp;
        Span expected;
    } cases[] = {
        // 8.5 and 16.5 go to the even neighbour
        {200, 10, 20, true, {16, 8}},
        {200, 10, 20, false, {12, 4}},
        {240, 0, 120, true, {8, 85}},
        {240, 120, 240, true, {93, 85}},
        // c is 0.3542, not the exact 1.7 / 4.8
        {240, 120, 240, false, {51, 43}},
        // 1.7 per minute: 8.5, 25.5, 16.5 and 33.5 round each way
        {100, 0, 5, true, {8, 8}},
        {100, 0, 15, true, {8, 26}},
        {100, 5, 5, true, {16, 0}},
        {100, 15, 15, true, {34, 0}},
        // an empty film, an end before the start, a film past the tape
        {240, 0, 0, true, {8, 0}},
        {200, 20, 10, true, {25, -8}},
        {100, 90, 200, true, {161, 187}},
        {100, -50, 10, true, {-77, 102}},
        // bounded minutes keep every product within 64 bits
        {1, -MaxMinutes, MaxMinutes, true, {-170'000'000'000'000 + 8, 340'000'000'000'000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PositionBarScale(c.length, c.start, c.end, c.sp), c.expected)
            << c.length << " " << c.start << ".." << c.end << (c.sp ? " SP" : " LP");
}

TEST(TapeBars, DistributionWidthsRoundToFourPlacesFirst)
{
    // 480 x 11 / 10559 is 0.50005: four places give 0.5000, which goes to 0;
    // a single rounding would give 1.
    EXPECT_EQ(DistributionBarScale(10559, Films{11}, true)[0], 0);
    // 480 / 192 = 2.5 goes to 2, 480 / 320 = 1.5 to 2
    EXPECT_EQ(DistributionBarScale(192, Films{1}, true)[0], 2);
    EXPECT_EQ(DistributionBarScale(320, Films{1}, true)[0], 2);
    // 40 of 180 minutes: 106.6667 is 107
    EXPECT_EQ(DistributionBarScale(180, Films{40}, true)[0], 107);
    // SP anywhere puts every film on the 4.8 scale
    EXPECT_EQ(DistributionBarScale(240, Films{120, 120}, true), (Films{240, 240}));
    EXPECT_EQ(DistributionBarScale(240, Films{120, 120}, false), (Films{120, 120}));
}

TEST(TapeBars, DistributionBars)
{
    struct Case
    {
        const char *what;
        qint64 length;
        Films lengths;
        bool anySp;
        Bar expected;
    } cases[] = {
        {"two SP films fill the tape",
         240,
         {120, 120},
         true,
         {{{9, 240}, {249, 240}, {489, 0}, {489, 0}, {489, 0}, {489, 0}, {489, 0}}}},
        {"267 and 267 come back to 267 and 213",
         180,
         {100, 100},
         true,
         {{{9, 267}, {276, 213}, {543, 0}, {543, 0}, {543, 0}, {543, 0}, {543, 0}}}},
        {"240, 160 and 107 give 80 to the third; the fourth keeps left 516",
         180,
         {90, 60, 40},
         true,
         {{{9, 240}, {249, 160}, {409, 80}, {516, 0}, {516, 0}, {516, 0}, {516, 0}}}},
        {"no SP film: the scale is 2.4",
         240,
         {240, 240},
         false,
         {{{9, 240}, {249, 240}, {489, 0}, {489, 0}, {489, 0}, {489, 0}, {489, 0}}}},
        {"an LP film twice the tape fills 480",
         120,
         {240},
         false,
         {{{9, 480}, {489, 0}, {489, 0}, {489, 0}, {489, 0}, {489, 0}, {489, 0}}}},
        {"films 6 and 7 take part in the limit",
         100,
         {15, 15, 15, 15, 15, 20, 20},
         true,
         {{{9, 72}, {81, 72}, {153, 72}, {225, 72}, {297, 72}, {369, 96}, {465, 24}}}},
        {"earlier segments alone past 480 leave the last one negative",
         100,
         {110, 10},
         true,
         {{{9, 528}, {537, -48}, {585, 0}, {585, 0}, {585, 0}, {585, 0}, {585, 0}}}},
        {"an empty film between filled ones: no limit",
         180,
         {100, 100, 0, 100},
         true,
         {{{9, 267}, {276, 267}, {543, 0}, {543, 267}, {810, 0}, {810, 0}, {810, 0}}}},
        {"film 1 empty: no limit",
         180,
         {0, 100, 100},
         true,
         {{{9, 0}, {9, 267}, {276, 267}, {543, 0}, {543, 0}, {543, 0}, {543, 0}}}},
        {"exactly 480 is not past the limit",
         100,
         {50, 50},
         true,
         {{{9, 240}, {249, 240}, {489, 0}, {489, 0}, {489, 0}, {489, 0}, {489, 0}}}},
        {"a negative film length pulls the next left back",
         100,
         {-10, 20},
         true,
         {{{9, -48}, {-39, 96}, {57, 0}, {57, 0}, {57, 0}, {57, 0}, {57, 0}}}},
        {"bounded minutes stay within 64 bits",
         1,
         {MaxMinutes, MaxMinutes},
         true,
         {{{9, 480'000'000'000'000},
           {480'000'000'000'009, 480 - 480'000'000'000'000},
           {960'000'000'000'009, 0},
           {960'000'000'000'009, 0},
           {960'000'000'000'009, 0},
           {960'000'000'000'009, 0},
           {960'000'000'000'009, 0}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DistributionBar(c.length, c.lengths, c.anySp), c.expected) << c.what;
}

TEST(TapeBars, LentMarkIsRedOnlyForExactlyPujceno)
{
    const QColor red(255, 0, 0), grey(128, 128, 128);
    EXPECT_EQ(LentMarkColor(u"Půjčeno"), red);
    for (const char16_t *mark : {u"", u"půjčeno", u"PŮJČENO", u"Pujceno", u"Půjčeno!", u" Půjčeno"})
        EXPECT_EQ(LentMarkColor(mark), grey) << QString::fromUtf16(mark).toStdString();
}

TEST(TapeBars, OneRefresh)
{
    TapeInputs inputs;
    inputs.lengthText = QStringLiteral("240");
    inputs.lentMark = QStringLiteral("Půjčeno");
    inputs.films[0] = {.sp = true, .start = 0, .end = 120, .length = 120};
    inputs.films[1] = {.sp = false, .start = 120, .end = 240, .length = 120};

    TapeView view = Compute(inputs);
    EXPECT_TRUE(view.backEnabled);
    EXPECT_EQ(view.lentColor, QColor(255, 0, 0));
    EXPECT_EQ(view.sp,
              (std::array<bool, FilmCount>{true, false, false, false, false, false, false}));
    ASSERT_TRUE(view.barsShown);
    // each position bar uses its own film's speed; the distribution bar SP
    // for all, because one film is SP
    EXPECT_EQ(view.position[0], (Span{8, 85}));
    EXPECT_EQ(view.position[1], (Span{51, 43}));
    EXPECT_EQ(view.position[2], (Span{8, 0}));
    EXPECT_EQ(view.distribution[1], (Span{249, 240}));

    // The card being edited disables "Zpět"; edit mode and odd lengths take
    // the bars away but leave the boxes and the mark to follow the row.
    inputs.cardEditing = true;
    EXPECT_FALSE(Compute(inputs).backEnabled);
    inputs.cardEditing = false;
    inputs.editMode = true;
    view = Compute(inputs);
    EXPECT_FALSE(view.barsShown);
    EXPECT_TRUE(view.sp[0]);
    EXPECT_EQ(view.lentColor, QColor(255, 0, 0));
    inputs.editMode = false;
    for (const char *text : {"", "0", "-240", "240,5", "240.5", "dvě hodiny"}) {
        inputs.lengthText = QString::fromUtf8(text);
        view = Compute(inputs);
        EXPECT_FALSE(view.barsShown) << text;
        EXPECT_TRUE(view.sp[0]) << text;
    }
}
