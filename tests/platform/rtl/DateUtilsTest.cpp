/*
 * Checks the date arithmetic and date text of DateUtils, where a TDateTime is a double: whole days
 * from 1899-12-30 plus a fraction for the time of day. The arithmetic tests encode and decode
 * against fixed serials, over the whole range and at its limits. The text tests share the global
 * format settings, which must be set before a call, so they run in a fixture holding a guard.
 */
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/FormatSettingsGuard.h"

namespace {

TEST(Dates, EncodeCountsDaysSince18991230) {
    struct Case {
        int year, month, day;
        double serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 29, -1},   {1900, 1, 1, 2},
        {1900, 2, 28, 60},     {1900, 3, 1, 61},  // no 29 February 1900
        {1970, 1, 1, 25569},   {2000, 2, 29, 36585}, {2024, 12, 17, 45643},
        {1600, 3, 1, -109511}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial)
            << c.year << "-" << c.month << "-" << c.day;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.serial, y, m, d);
        // Packs the three parts into one number, so one comparison covers them all: 2024-12-17
        // becomes 20241217.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.serial;
    }
}

TEST(Dates, EveryDayDecodesBackToItself) {
    // Every 7th day over the whole range, so every weekday, month length and leap rule is met.
    for (long n = -693593; n <= 2958465; n += 7) {
        int y = 0, m = 0, d = 0;
        DecodeDate(static_cast<double>(n), y, m, d);
        // Whole days are exact in a double, so equality needs no tolerance; the assertion stops at
        // the first bad day rather than reporting thousands.
        ASSERT_EQ(EncodeDate(y, m, d), static_cast<double>(n)) << y << "-" << m << "-" << d;
    }
}

TEST(Dates, ImpossibleDatesAreErrors) {
    struct Case {
        int year, month, day;
    };
    // 1900 divides by 100 but not by 400, so it has no 29 February; the last two rows lie just
    // outside years 1 to 9999.
    const Case cases[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                          {2024, 4, 31}, {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const Case& c : cases)
        EXPECT_THROW(EncodeDate(c.year, c.month, c.day), EConvertError)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
}

TEST(Dates, TheDayOfADateAndTime) {
    const TDateTime noon = EncodeDate(2024, 12, 17) + 0.5;
    EXPECT_EQ(DateOf(noon), 45643.0);
    // Before 1899-12-30 the fraction still adds time to the day the integer part names.
    EXPECT_EQ(DateOf(-1.25), -1.0);
    // -1.25 is day -1 plus 0.25 of a day, so 06:00 on 1899-12-29; flooring would wrongly give day
    // -2.
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    int y = 0, m = 0, d = 0;
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
}

TEST(Dates, TimesOfDay) {
    const TDateTime t = EncodeTime(13, 5, 9, 250);
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(EncodeDate(2024, 12, 17) + t, h, n, s, ms);
    // Packed as hhmmsszzz: 13:05:09.250 gives 130509250. The date added above must not disturb the
    // time.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 130509250);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    // A value a hair below midnight stays in its day.
    DecodeTime(45643.0 + 0.9999999999, h, n, s, ms);
    // The value is under 9 microseconds short of midnight, so rounding to the nearest millisecond
    // would carry it to 24:00.
    EXPECT_EQ(h, 23);
}

TEST(Dates, NowIsLocalTime) {
    // Read before Now(), so the expected time can only lag behind it.
    const std::time_t before = std::time(nullptr);
    const TDateTime now = Now();
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &before);
#else
    localtime_r(&before, &local);
#endif
    const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // Five seconds, as a fraction of a day, absorb the dropped milliseconds and any delay between
    // the two clock reads.
    EXPECT_NEAR(now, expected, 5.0 / 86400);
    EXPECT_EQ(Date(), std::trunc(Now()));
}

class DateText : public ::testing::Test {
private:
    // A fresh fixture is built for each test, so the guard's lifetime spans just that test's
    // changes to the settings.
    FormatSettingsGuard m_settings;
};

TEST_F(DateText, DateToStrFollowsTheShortDateFormat) {
    // The 0.75 is 18:00, which must leave no trace in the text.
    const TDateTime day = EncodeDate(2024, 12, 7) + 0.75;
    struct Case {
        const char* format;
        char separator;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yy", '/', "07/12/24"},
        {"mm/dd/yyyy", '/', "12/07/2024"},
        {"d/m/yyyy", '-', "7-12-2024"},  // "/" is whatever DateSeparator is now
        {"yyyy/mm/dd", '.', "2024.12.07"},
    };
    for (const Case& c : cases) {
        ShortDateFormat = c.format;
        DateSeparator = c.separator;
        EXPECT_EQ(DateToStr(day), c.expected) << c.format;
    }
    // The loop leaves the last row's format and separator in force, so both are set again.
    ShortDateFormat = "dd/mm/yy";
    DateSeparator = '/';
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 17)), "17/12/24");
}

TEST_F(DateText, FormatDateTimeLetters) {
    DateSeparator = '/';
    TimeSeparator = ':';
    // Single-digit parts show the padding: "d" gives 5 where "dd" gives 05, and 45 ms becomes 045
    // under "zzz".
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 3, 45);
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 09:07:03"},
        {"d/m/yy h:n:s", "5/3/24 9:7:3"},
        {"hh:mm", "09:07"},      // m after h is the minute
        {"hh\"h\"mm", "09h07"},  // and stays so across quoted text
        {"yyyymmdd", "20240305"},
        {"'dia' d", "dia 5"},
        {"hh:nn:ss.zzz", "09:07:03.045"},
        {"DD/MM/YYYY", "05/03/2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.expected) << c.format;
}

}  // namespace
