#include <optional>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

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

struct Settings {
    char decimal = '.';
    char thousand = ',';
    char date = '/';
    char time = ':';
    AnsiString shortDate = "mm/dd/yy";
    AnsiString shortMonths[12], longMonths[12], shortDays[7], longDays[7];
};

// A setting of the locale as 1252; nothing when the locale lacks it or 1252 cannot hold it. The
// user's own locale comes with the changes the user made to it; a locale asked for by name comes
// as the system defines it.
std::optional<AnsiString> Info(const wchar_t* locale, LCTYPE type) {
    wchar_t buffer[128] = {};
    if (locale != LOCALE_NAME_USER_DEFAULT) type |= LOCALE_NOUSEROVERRIDE;
    const int n = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
    if (n <= 1) return std::nullopt;  // the count includes the closing zero
    try {
        return rtl::win32::Ansi(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Windows' short date picture ("dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd") in the platform's
// letters. Quoted text is kept, quoted the platform's way; the first separator becomes "/" (and
// the DateSeparator); eras ("g") have no platform letter and are dropped.
void ConvertDateFormat(const AnsiString& picture, Settings& out) {
    AnsiString result;
    char separator = 0;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            const std::size_t stop = close == AnsiString::npos ? picture.size() : close;
            if (stop > i + 1) result += '"' + picture.substr(i + 1, stop - i - 1) + '"';
            i = stop + 1;
            continue;
        }
        if (c == 'd') {
            result += AnsiString(std::min<std::size_t>(run, 4), 'd');
        } else if (c == 'M') {
            result += AnsiString(std::min<std::size_t>(run, 4), 'm');
        } else if (c == 'y') {
            result += run <= 2 ? "yy" : "yyyy";
        } else if (c == 'g') {
            // no platform letter
        } else if (IsLetter(c)) {
            for (std::size_t k = 0; k < run; ++k) result += AnsiString("\"") + c + '"';
        } else {
            for (std::size_t k = 0; k < run; ++k) {
                if (separator == 0 && (c == '/' || c == '.' || c == '-' || c == ' ')) separator = c;
                result += (c == separator) ? '/' : c;
            }
        }
        i += run;
    }
    out.shortDate = result;
    out.date = separator != 0 ? separator : '/';
}

// The Windows name of a locale: "pt-BR" as it is; the POSIX form "pt_BR.UTF-8@euro" as "pt-BR";
// "C" and "POSIX" as the invariant locale (""); nullptr for the user's own locale.
std::optional<std::wstring> WindowsLocaleName(const char* name) {
    if (*name == '\0') return std::nullopt;
    std::string text(name);
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX") return std::wstring();
    for (char& c : text)
        if (c == '_') c = '-';
    return std::wstring(text.begin(), text.end());
}

void Apply(const Settings& s) {
    DecimalSeparator = s.decimal;
    ThousandSeparator = s.thousand;
    DateSeparator = s.date;
    TimeSeparator = s.time;
    ShortDateFormat = s.shortDate;
    for (int i = 0; i < 12; ++i) {
        ShortMonthNames[i] = s.shortMonths[i];
        LongMonthNames[i] = s.longMonths[i];
    }
    for (int i = 0; i < 7; ++i) {
        ShortDayNames[i] = s.shortDays[i];
        LongDayNames[i] = s.longDays[i];
    }
}

// The user's locale when the runtime starts (GetLocaleInfoEx is safe inside DllMain); a program
// may load another later.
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
    const char* name = localeName == nullptr ? "" : localeName;
    const std::optional<std::wstring> windowsName = WindowsLocaleName(name);
    const wchar_t* locale = windowsName ? windowsName->c_str() : LOCALE_NAME_USER_DEFAULT;
    if (windowsName && !windowsName->empty() && !IsValidLocaleName(locale))
        throw EConvertError(FormatText(rtl::texts::LocaleMissing, {rtl::detail::SystemText(name)}));

    Settings s;
    for (int i = 0; i < 12; ++i) {
        s.shortMonths[i] = ShortMonthNames[i];
        s.longMonths[i] = LongMonthNames[i];
    }
    for (int i = 0; i < 7; ++i) {
        s.shortDays[i] = ShortDayNames[i];
        s.longDays[i] = LongDayNames[i];
    }
    const auto single = [&](LCTYPE type) -> std::optional<char> {
        const auto text = Info(locale, type);
        if (!text || text->size() != 1) return std::nullopt;
        return (*text)[0];
    };
    s.decimal = single(LOCALE_SDECIMAL).value_or('.');
    s.thousand = single(LOCALE_STHOUSAND).value_or(s.decimal == ',' ? '.' : ',');
    if (s.thousand == s.decimal) s.thousand = s.decimal == ',' ? '.' : ',';
    if (const auto picture = Info(locale, LOCALE_SSHORTDATE)) ConvertDateFormat(*picture, s);
    if (const auto t = Info(locale, LOCALE_STIMEFORMAT)) {
        // "HH:mm:ss", "h:mm:ss tt": the first character after the hours.
        const std::size_t end = t->find_first_not_of("Hh");
        if (end != AnsiString::npos && end > 0 && !IsLetter((*t)[end]) && (*t)[end] != '\'')
            s.time = (*t)[end];
    }
    for (int i = 0; i < 12; ++i) {
        if (auto n = Info(locale, static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + i)))
            s.shortMonths[i] = *n;
        if (auto n = Info(locale, static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + i)))
            s.longMonths[i] = *n;
    }
    // Windows counts the days from Monday (LOCALE_SDAYNAME1); the platform's names from Sunday.
    for (int i = 0; i < 7; ++i) {
        const int windowsDay = (i + 6) % 7;
        if (auto n = Info(locale, static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + windowsDay)))
            s.shortDays[i] = *n;
        if (auto n = Info(locale, static_cast<LCTYPE>(LOCALE_SDAYNAME1 + windowsDay)))
            s.longDays[i] = *n;
    }
    Apply(s);
}
