/*
 * Turns calendar dates and clock times into a day count held in a double, and back, and writes
 * them as text. Encoding checks its fields and throws; decoding checks nothing. Dates pass through
 * a count of days from 1970, which kEpochOffset shifts to the 1899 origin, and times through whole
 * milliseconds of the fraction. FormatDateTime decodes its value both ways, then walks the format,
 * reading the process-wide names and separators as it meets their letters.
 */
#include "platform/rtl/DateUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day last, so it shifts no other month. For
    // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative counts, so doe stays
    // within 0 to 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the previous March-based year, so they add one back.
    year = static_cast<int>(static_cast<long>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

const long kEpochOffset = DaysFromCivil(1899, 12, 30);  // 1970-01-01 is day 25569

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

long DayNumber(TDateTime dt) {
    return static_cast<long>(std::trunc(dt));
}

long MillisecondsOfDay(TDateTime dt) {
    // fabs lets -1.25 give 21600000 ms, which is 06:00. Rounding can reach a full day, which would
    // decode as hour 24, so the result is held at the last millisecond; the day is truncated
    // separately and would not carry.
    const long ms = std::lround(std::fabs(dt - std::trunc(dt)) * 86400000.0);
    return ms >= 86400000 ? 86399999 : ms;
}

AnsiString Padded(int value, int width) {
    AnsiString s = std::to_string(value);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

int DayOfWeek(TDateTime dt) {  // 0 = Sunday; 1899-12-30 was a Saturday
    // Day 25569 gives 25575 % 7 = 4, a Thursday. Before day -6 the remainder can be negative,
    // hence the added 7.
    const long n = (DayNumber(dt) + 6) % 7;
    return static_cast<int>(n < 0 ? n + 7 : n);
}

}  // namespace

TDateTime Date() {
    return DateOf(Now());
}

TDateTime DateOf(TDateTime dt) {
    return std::trunc(dt);
}

TDateTime EncodeDate(int year, int month, int day) {
    // The month is tested before DaysInMonth runs, because that indexes a table of twelve.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        throw EConvertError(
            FormatText(rtl::texts::BadDate,
                       {std::to_string(year), std::to_string(month), std::to_string(day)}));
    return static_cast<TDateTime>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochOffset);
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    CivilFromDays(DayNumber(dt) + kEpochOffset, year, month, day);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw EConvertError(
            FormatText(rtl::texts::BadTime, {std::to_string(hour), std::to_string(minute),
                                             std::to_string(second), std::to_string(millisecond)}));
    // 06:00 gives 0.25. On a negative day the fraction has to be subtracted: -1 + 0.25 would read
    // back as 1899-12-30 18:00.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& millisecond) {
    long ms = MillisecondsOfDay(dt);
    millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

AnsiString DateToStr(TDateTime dt) {
    return FormatDateTime(ShortDateFormat, dt);
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime dt) {
    int year, month, day, hour, minute, second, ms;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, second, ms);
    AnsiString out;
    bool afterHour = false;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < format.size();) {
        // Runs are counted without regard to case, so "MM" and "mm" mean the same.
        const char c = lower(format[i]);
        std::size_t run = 1;
        while (i + run < format.size() && lower(format[i + run]) == c) ++run;
        switch (c) {
            case '"':
            case '\'': {
                // The search is for the same quote mark, so the other kind may stand inside. An
                // unclosed quote copies the rest of the format. The continue leaves afterHour
                // alone, so mm after a quoted text that follows hh is still the minute.
                const std::size_t close = format.find(format[i], i + 1);
                const std::size_t end = close == AnsiString::npos ? format.size() : close;
                out.append(format, i + 1, end - i - 1);
                i = close == AnsiString::npos ? end : end + 1;
                continue;
            }
            case 'd':
                if (run == 1)
                    out += std::to_string(day);
                else if (run == 2)
                    out += Padded(day, 2);
                else if (run == 3)
                    out += ShortDayNames[DayOfWeek(dt)];
                else
                    out += LongDayNames[DayOfWeek(dt)];
                break;
            case 'm':
                // In "hh:mm" this writes the minute; three or more letters are the month even
                // after an hour. The flag is then cleared, so a second mm is the month.
                if (afterHour && run <= 2)
                    out += Padded(minute, static_cast<int>(run));
                else if (run == 1)
                    out += std::to_string(month);
                else if (run == 2)
                    out += Padded(month, 2);
                else if (run == 3)
                    out += ShortMonthNames[month - 1];
                else
                    out += LongMonthNames[month - 1];
                afterHour = false;
                break;
            case 'y':
                out += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
                break;
            case 'h':
                out += Padded(hour, run >= 2 ? 2 : 1);
                break;
            case 'n':
                out += Padded(minute, run >= 2 ? 2 : 1);
                break;
            case 's':
                out += Padded(second, run >= 2 ? 2 : 1);
                break;
            case 'z':
                out += Padded(ms, run >= 3 ? 3 : 1);
                break;
            case '/':
                out.append(run, DateSeparator);
                break;
            case ':':
                out.append(run, TimeSeparator);
                break;
            default:
                out.append(format, i, run);
                break;
        }
        // Spaces and colons keep the flag, so "hh : mm" still finds its minute.
        if (c == 'h')
            afterHour = true;
        else if (c != 'm' && c != ' ' && c != ':')
            afterHour = false;
        i += run;
    }
    return out;
}
