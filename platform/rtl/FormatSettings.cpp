// The settings and what is done with a locale's own values, the same on every system; the
// values are read by LocaleSource (LocaleSourcePosix.cpp, LocaleSourceWin32.cpp).
#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/LocaleSource.h"

char DecimalSeparator = '.';
char ThousandSeparator = ',';
char DateSeparator = '/';
AnsiString ShortDateFormat = "mm/dd/yy";
char TimeSeparator = ':';
AnsiString ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
AnsiString LongMonthNames[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
AnsiString ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
AnsiString LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};

namespace {

// A separator is one character; anything else keeps the C value.
std::optional<char> Single(const std::optional<AnsiString>& text) {
    if (!text || text->size() != 1) return std::nullopt;
    return (*text)[0];
}

// The locale's values over the names in use where the locale has none. The settings change
// only once all are read, so that an error leaves them as they were.
void Load(const rtl::detail::LocaleSource& locale) {
    const char decimal = Single(locale.DecimalSeparator()).value_or('.');
    char thousand = Single(locale.ThousandSeparator()).value_or(decimal == ',' ? '.' : ',');
    if (thousand == decimal) thousand = decimal == ',' ? '.' : ',';
    rtl::detail::LocaleSource::ShortDate date{"mm/dd/yy", '/'};
    if (auto d = locale.ShortDateFormat()) date = *d;
    const char time = locale.TimeSeparator().value_or(':');
    AnsiString shortMonths[12], longMonths[12], shortDays[7], longDays[7];
    for (int i = 0; i < 12; ++i) {
        shortMonths[i] = locale.MonthName(i, true).value_or(ShortMonthNames[i]);
        longMonths[i] = locale.MonthName(i, false).value_or(LongMonthNames[i]);
    }
    for (int i = 0; i < 7; ++i) {
        shortDays[i] = locale.DayName(i, true).value_or(ShortDayNames[i]);
        longDays[i] = locale.DayName(i, false).value_or(LongDayNames[i]);
    }

    DecimalSeparator = decimal;
    ThousandSeparator = thousand;
    DateSeparator = date.separator;
    TimeSeparator = time;
    ShortDateFormat = date.format;
    for (int i = 0; i < 12; ++i) {
        ShortMonthNames[i] = shortMonths[i];
        LongMonthNames[i] = longMonths[i];
    }
    for (int i = 0; i < 7; ++i) {
        ShortDayNames[i] = shortDays[i];
        LongDayNames[i] = longDays[i];
    }
}

// The locale of the environment (on Windows the user's) when the runtime starts; a program may
// load another later.
const struct StartupSettings {
    StartupSettings() {
        try {
            LoadFormatSettings("");
        } catch (const EConvertError&) {
            LoadFormatSettings("C");
        }
    }
} startupSettings;

}  // namespace

void LoadFormatSettings(const char* localeName) {
    const rtl::detail::LocaleSource locale(localeName == nullptr ? "" : localeName);
    Load(locale);
}
