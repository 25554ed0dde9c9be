/*
 * Checks three things: that ShortDateFormat keeps a locale's own short form only when it meets the
 * rule in the test name and otherwise falls back to "dd.MM.yyyy"; that TodayText writes today in
 * that form; and that this form matches the one the table engine's date fields use.
 */
#include "core/Dates.h"
#include "dbase/Field.h"

#include <gtest/gtest.h>

namespace {

struct DateCase
{
    const char *locale;
    const char *format;
};

class ShortDateFormatTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(ShortDateFormatTest, UsesTheLocaleFormOnlyWithAFourDigitYearInTenCharacters)
{
    EXPECT_EQ(ShortDateFormat(QLocale(QString::fromLatin1(GetParam().locale))),
              QString::fromLatin1(GetParam().format));
}

// A trailing comment gives the locale's own form, or its length, where that form is refused and
// replaced; locales without one keep their own form.
INSTANTIATE_TEST_SUITE_P(Locales, ShortDateFormatTest,
                         ::testing::Values(DateCase{"cs_CZ", "dd.MM.yyyy"}, // "dd.MM.yy"
                                           DateCase{"en_US", "dd.MM.yyyy"}, // "M/d/yy"
                                           DateCase{"de_DE", "dd.MM.yyyy"}, // "dd.MM.yy"
                                           DateCase{"en_GB", "dd/MM/yyyy"},
                                           DateCase{"ja_JP", "yyyy/MM/dd"},
                                           DateCase{"pl_PL", "d.MM.yyyy"},
                                           DateCase{"sk_SK", "dd.MM.yyyy"}, // "d. M. yyyy": 12
                                           DateCase{"hr_HR", "dd.MM.yyyy"}, // 13 characters
                                           DateCase{"C", "dd.MM.yyyy"},     // "d MMM yyyy"
                                           DateCase{"fa_IR", "yyyy/M/d"}));

TEST(TodayText, IsWrittenWithAFourDigitYearUnderCzechAndEnglish)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(TodayText(QLocale(QLocale::Czech, QLocale::Czechia)), today.toString("dd.MM.yyyy"));
    EXPECT_EQ(TodayText(QLocale(QLocale::English, QLocale::UnitedStates)),
              today.toString("dd.MM.yyyy"));
    const QString british = TodayText(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(british, today.toString("dd/MM/yyyy"));
    // Parsing the British text back with the same format must give today, so the written form
    // reads back unchanged.
    EXPECT_EQ(QDate::fromString(british,
                                ShortDateFormat(QLocale(QLocale::English, QLocale::UnitedKingdom))),
              today);
}

TEST(TodayText, UsesTheDigitsZeroToNineWhateverTheLocaleWrites)
{
    // The expected text comes from QDate::toString, which writes the digits 0 to 9, even though
    // the Persian locale has digits of its own.
    EXPECT_EQ(TodayText(QLocale(QLocale::Persian, QLocale::Iran)),
              QDate::currentDate().toString("yyyy/M/d"));
}

TEST(TodayText, MatchesTheFormTheTablesDateFieldsUse)
{
    EXPECT_EQ(ShortDateFormat(), dbase::shortDateFormat());
}

} // namespace
