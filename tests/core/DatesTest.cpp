#include "app/Dates.h"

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

INSTANTIATE_TEST_SUITE_P(
    Locales, ShortDateFormatTest,
    ::testing::Values(DateCase{"cs_CZ", "dd.MM.yyyy"},   // "dd.MM.yy": two-digit year
                      DateCase{"en_US", "dd.MM.yyyy"},   // "M/d/yy"
                      DateCase{"de_DE", "dd.MM.yyyy"},   // "dd.MM.yy"
                      DateCase{"en_GB", "dd/MM/yyyy"},   // the locale's own
                      DateCase{"ja_JP", "yyyy/MM/dd"},   // the locale's own
                      DateCase{"pl_PL", "d.MM.yyyy"},    // the locale's own
                      DateCase{"sk_SK", "dd.MM.yyyy"},   // "d. M. yyyy": up to 12 characters
                      DateCase{"hu_HU", "dd.MM.yyyy"},   // "yyyy. MM. dd.": 13 characters
                      DateCase{"C", "dd.MM.yyyy"},       // "d MMM yyyy": 11 characters
                      DateCase{"ar_EG", "dd.MM.yyyy"})); // digits other than 0 to 9

class LocalePin : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(LocalePin, TodayIsWrittenWithAFourDigitYearUnderCzechAndEnglish)
{
    const QDate today = QDate::currentDate();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    EXPECT_EQ(TodayText(), today.toString("dd.MM.yyyy"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TodayText(), today.toString("dd.MM.yyyy"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(TodayText(), today.toString("dd/MM/yyyy"));
    // The text reads back as the same date.
    EXPECT_EQ(QDate::fromString(TodayText(), ShortDateFormat()), today);
}

TEST_F(LocalePin, TodayUsesWesternDigitsWhateverTheLocaleWrites)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(TodayText(), QDate::currentDate().toString("dd.MM.yyyy"));
}

} // namespace
