#include "platform/rtl/FormatSettings.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/RtlTexts.h"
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

class LocaleHandle {
public:
    explicit LocaleHandle(locale_t l) : m_locale(l) {}
    ~LocaleHandle() {
        if (m_locale != locale_t{}) freelocale(m_locale);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

// A text of the locale, in the locale's own code set, as 1252; nothing when 1252 cannot hold it.
std::optional<AnsiString> LocaleText(const char* text, const char* codeset) {
    if (text == nullptr) return std::nullopt;
    std::string utf8;
    const bool ascii = std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
    if (ascii || std::strcmp(codeset, "UTF-8") == 0) {
        utf8 = text;
    } else {
        iconv_t cd = iconv_open("UTF-8", codeset);
        if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        std::string in(text);
        utf8.assign(in.size() * 4 + 4, '\0');
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = utf8.data();
        std::size_t outLeft = utf8.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(cd);
        if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
        utf8.resize(utf8.size() - outLeft);
    }
    try {
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// strftime's date conversions in the platform's letters. Text between the conversions is kept:
// the first separator becomes "/" (and the DateSeparator), letters are quoted so that they are
// not read as format letters.
void ConvertDateFormat(const AnsiString& fmt, Settings& out) {
    AnsiString result;
    char separator = 0;
    const auto literal = [&](char c) {
        if (IsLetter(c)) {
            result += '"';
            result += c;
            result += '"';
            return;
        }
        if (separator == 0 && (c == '/' || c == '.' || c == '-' || c == ' ')) separator = c;
        result += (c == separator) ? '/' : c;
    };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            literal(fmt[i]);
            continue;
        }
        ++i;
        bool noPad = false;
        while (i < fmt.size() && (fmt[i] == '-' || fmt[i] == '_' || fmt[i] == '0' ||
                                  fmt[i] == '^' || fmt[i] == '#')) {
            noPad = noPad || fmt[i] == '-' || fmt[i] == '_';
            ++i;
        }
        if (i < fmt.size() && (fmt[i] == 'E' || fmt[i] == 'O')) ++i;
        if (i >= fmt.size()) break;
        switch (fmt[i]) {
            case 'd':
                result += noPad ? "d" : "dd";
                break;
            case 'e':
                result += "d";
                break;
            case 'm':
                result += noPad ? "m" : "mm";
                break;
            case 'y':
                result += "yy";
                break;
            case 'Y':
            case 'G':
                result += "yyyy";
                break;
            case 'b':
            case 'h':
                result += "mmm";
                break;
            case 'B':
                result += "mmmm";
                break;
            case 'a':
                result += "ddd";
                break;
            case 'A':
                result += "dddd";
                break;
            case 'D':
                result += "mm";
                literal('/');
                result += "dd";
                literal('/');
                result += "yy";
                break;
            case 'F':
                result += "yyyy";
                literal('-');
                result += "mm";
                literal('-');
                result += "dd";
                break;
            case '%':
                literal('%');
                break;
            case 'n':
            case 't':
                literal(' ');
                break;
            default:
                break;  // a conversion with no platform letter (%C, %j ...) is dropped
        }
    }
    out.shortDate = result;
    out.date = separator != 0 ? separator : '/';
}

AnsiString EnvironmentLocaleName() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return rtl::detail::SystemText(value);
    }
    return "C";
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

// The locale of the environment when the runtime starts; a program may load another later.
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
    LocaleHandle loc(newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, name, locale_t{}));
    if (loc.get() == locale_t{}) {
        const AnsiString shown =
            *name == '\0' ? EnvironmentLocaleName() : rtl::detail::SystemText(name);
        throw EConvertError(FormatText(rtl::texts::LocaleMissing, {shown}));
    }
    const char* codeset = nl_langinfo_l(CODESET, loc.get());

    Settings s;
    for (int i = 0; i < 12; ++i) {
        s.shortMonths[i] = ShortMonthNames[i];
        s.longMonths[i] = LongMonthNames[i];
    }
    for (int i = 0; i < 7; ++i) {
        s.shortDays[i] = ShortDayNames[i];
        s.longDays[i] = LongDayNames[i];
    }
    const auto single = [&](nl_item item) -> std::optional<char> {
        const auto text = LocaleText(nl_langinfo_l(item, loc.get()), codeset);
        if (!text || text->size() != 1) return std::nullopt;
        return (*text)[0];
    };
    s.decimal = single(RADIXCHAR).value_or('.');
    s.thousand = single(THOUSEP).value_or(s.decimal == ',' ? '.' : ',');
    if (s.thousand == s.decimal) s.thousand = s.decimal == ',' ? '.' : ',';
    if (const auto fmt = LocaleText(nl_langinfo_l(D_FMT, loc.get()), codeset))
        ConvertDateFormat(*fmt, s);
    if (const auto t = LocaleText(nl_langinfo_l(T_FMT, loc.get()), codeset)) {
        // "%H:%M:%S" and the like: the first character between two conversions.
        const auto pos = t->find('%');
        if (pos != AnsiString::npos && pos + 2 < t->size() && !IsLetter((*t)[pos + 2]) &&
            (*t)[pos + 2] != '%')
            s.time = (*t)[pos + 2];
    }
    for (int i = 0; i < 12; ++i) {
        if (auto n =
                LocaleText(nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc.get()), codeset))
            s.shortMonths[i] = *n;
        if (auto n = LocaleText(nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc.get()), codeset))
            s.longMonths[i] = *n;
    }
    for (int i = 0; i < 7; ++i) {
        if (auto n =
                LocaleText(nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc.get()), codeset))
            s.shortDays[i] = *n;
        if (auto n = LocaleText(nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc.get()), codeset))
            s.longDays[i] = *n;
    }
    Apply(s);
}
