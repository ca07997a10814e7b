// A locale's settings on Windows: GetLocaleInfoEx.
#include <algorithm>
#include <string>

#include "platform/rtl/DateFormatWriter.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/LocaleSource.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

namespace rtl::detail {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Windows' short date picture ("dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd") in the platform's
// letters. Eras ("g") have no platform letter and are dropped.
LocaleSource::ShortDate ConvertDateFormat(const AnsiString& picture) {
    DateFormatWriter out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            const std::size_t stop = close == AnsiString::npos ? picture.size() : close;
            if (stop > i + 1) out.Quoted(picture.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == 'd') {
            out.Letters(AnsiString(std::min<std::size_t>(run, 4), 'd'));
        } else if (c == 'M') {
            out.Letters(AnsiString(std::min<std::size_t>(run, 4), 'm'));
        } else if (c == 'y') {
            out.Letters(run <= 2 ? "yy" : "yyyy");
        } else if (c != 'g') {
            for (std::size_t k = 0; k < run; ++k) out.Literal(c);
        }
        i += run;
    }
    return {out.Format(), out.Separator()};
}

// The Windows name of a locale: "pt-BR" as it is; the POSIX form "pt_BR.UTF-8@euro" as "pt-BR";
// "C" and "POSIX" as the invariant locale (""); nothing for the user's own locale.
std::optional<std::wstring> WindowsLocaleName(const char* name) {
    if (*name == '\0') return std::nullopt;
    std::string text(name);
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX") return std::wstring();
    for (char& c : text)
        if (c == '_') c = '-';
    return std::wstring(text.begin(), text.end());
}

}  // namespace

struct LocaleSource::System {
    std::optional<std::wstring> name;  // nothing: the user's own locale

    // A setting of the locale as 1252. The user's own locale comes with the changes the user
    // made to it; a locale asked for by name comes as the system defines it.
    std::optional<AnsiString> Info(LCTYPE type) const {
        const wchar_t* locale = name ? name->c_str() : LOCALE_NAME_USER_DEFAULT;
        if (name) type |= LOCALE_NOUSEROVERRIDE;
        wchar_t buffer[128] = {};
        const int n = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
        if (n <= 1) return std::nullopt;  // the count includes the closing zero
        try {
            return rtl::win32::Ansi(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
        } catch (const EConvertError&) {
            return std::nullopt;
        }
    }
};

LocaleSource::LocaleSource(const char* name) : m_system(std::make_unique<System>()) {
    m_system->name = WindowsLocaleName(name);
    if (m_system->name && !m_system->name->empty() && !IsValidLocaleName(m_system->name->c_str()))
        throw EConvertError(FormatText(rtl::texts::LocaleMissing, {SystemText(name)}));
}

LocaleSource::~LocaleSource() = default;

std::optional<AnsiString> LocaleSource::DecimalSeparator() const {
    return m_system->Info(LOCALE_SDECIMAL);
}

std::optional<AnsiString> LocaleSource::ThousandSeparator() const {
    return m_system->Info(LOCALE_STHOUSAND);
}

std::optional<LocaleSource::ShortDate> LocaleSource::ShortDateFormat() const {
    const auto picture = m_system->Info(LOCALE_SSHORTDATE);
    if (!picture) return std::nullopt;
    return ConvertDateFormat(*picture);
}

std::optional<char> LocaleSource::TimeSeparator() const {
    // "HH:mm:ss", "h:mm:ss tt": the first character after the hours.
    const auto t = m_system->Info(LOCALE_STIMEFORMAT);
    if (!t) return std::nullopt;
    const std::size_t end = t->find_first_not_of("Hh");
    if (end == AnsiString::npos || end == 0 || IsLetter((*t)[end]) || (*t)[end] == '\'')
        return std::nullopt;
    return (*t)[end];
}

std::optional<AnsiString> LocaleSource::MonthName(int month, bool abbreviated) const {
    const LCTYPE first = abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1;
    return m_system->Info(static_cast<LCTYPE>(first + month));
}

std::optional<AnsiString> LocaleSource::DayName(int day, bool abbreviated) const {
    // Windows counts the days from Monday (LOCALE_SDAYNAME1).
    const LCTYPE first = abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
    return m_system->Info(static_cast<LCTYPE>(first + (day + 6) % 7));
}

}  // namespace rtl::detail
