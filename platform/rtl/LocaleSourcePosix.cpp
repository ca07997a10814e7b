// A locale's settings on POSIX: glibc's newlocale and nl_langinfo_l, texts through iconv.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "platform/rtl/DateFormatWriter.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/LocaleSource.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace rtl::detail {

namespace {

// A text of the locale, in the locale's own code set, as 1252; nothing when 1252 cannot hold it.
std::optional<AnsiString> LocaleText(const char* text, const char* codeset) {
    if (text == nullptr) return std::nullopt;
    std::string utf8;
    const bool ascii = std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
    // ANSI_X3.4-1968 is glibc's name for ASCII, whose bytes are already valid UTF-8, so neither of
    // these code sets needs iconv.
    if (ascii || std::strcmp(codeset, "UTF-8") == 0) {
        utf8 = text;
    } else {
        iconv_t cd = iconv_open("UTF-8", codeset);
        // iconv_open reports failure as -1 cast to iconv_t, not as null. A code set it cannot
        // convert from counts as a missing text.
        if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        std::string in(text);
        // A code point takes at most four bytes in UTF-8, so this leaves room for one code point
        // per input byte: a text of 3 bytes gets a buffer of 16.
        utf8.assign(in.size() * 4 + 4, '\0');
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = utf8.data();
        std::size_t outLeft = utf8.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(cd);
        // Only -1 is failure, such as an invalid or cut-off sequence; other results count inexact
        // conversions. The test follows iconv_close so that the descriptor is released on both
        // paths.
        if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
        // Cuts off the unused zeros: a one-byte "," starts with a buffer of 8, leaves outLeft at 7
        // and ends with length 1.
        utf8.resize(utf8.size() - outLeft);
    }
    try {
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Compares ASCII ranges directly, so the answer does not depend on the process's current locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// strftime's date conversions in the platform's letters.
LocaleSource::ShortDate ConvertDateFormat(const AnsiString& fmt) {
    DateFormatWriter out;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        // A '%' that ends the format has no conversion after it and is kept as a literal.
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out.Literal(fmt[i]);
            continue;
        }
        ++i;
        bool noPad = false;
        // Skips strftime's flags, of which only '-' and '_' change the result: "%-d" gives "d"
        // where "%d" gives "dd". Space padding has no letter of its own here, so '_' counts as no
        // padding.
        while (i < fmt.size() && (fmt[i] == '-' || fmt[i] == '_' || fmt[i] == '0' ||
                                  fmt[i] == '^' || fmt[i] == '#')) {
            noPad = noPad || fmt[i] == '-' || fmt[i] == '_';
            ++i;
        }
        // The modifiers for alternative eras and digits are passed over, so "%Ey" is read as "%y"
        // and "%Od" as "%d".
        if (i < fmt.size() && (fmt[i] == 'E' || fmt[i] == 'O')) ++i;
        if (i >= fmt.size()) break;
        switch (fmt[i]) {
            case 'd':
                out.Letters(noPad ? "d" : "dd");
                break;
            // strftime pads %e with a space rather than a zero, hence the single letter.
            case 'e':
                out.Letters("d");
                break;
            case 'm':
                out.Letters(noPad ? "m" : "mm");
                break;
            case 'y':
                out.Letters("yy");
                break;
            case 'Y':
            case 'G':
                out.Letters("yyyy");
                break;
            case 'b':
            case 'h':
                out.Letters("mmm");
                break;
            case 'B':
                out.Letters("mmmm");
                break;
            case 'a':
                out.Letters("ddd");
                break;
            case 'A':
                out.Letters("dddd");
                break;
            // %D is strftime's shorthand for "%m/%d/%y", so it is written out piece by piece.
            case 'D':
                out.Letters("mm");
                out.Literal('/');
                out.Letters("dd");
                out.Literal('/');
                out.Letters("yy");
                break;
            case 'F':
                out.Letters("yyyy");
                out.Literal('-');
                out.Letters("mm");
                out.Literal('-');
                out.Letters("dd");
                break;
            case '%':
                out.Literal('%');
                break;
            case 'n':
            case 't':
                out.Literal(' ');
                break;
            default:
                break;  // a conversion with no platform letter (%C, %j ...) is dropped
        }
    }
    return {out.Format(), out.Separator()};
}

// Used just for the error text when the constructor was given "". A variable set to an empty
// string is passed over like an unset one.
AnsiString EnvironmentLocaleName() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return SystemText(value);
    }
    return "C";
}

}  // namespace

// The codeset pointer refers to storage that belongs to the locale, so it must not be freed
// separately or used after freelocale.
struct LocaleSource::System {
    locale_t locale{};
    const char* codeset = nullptr;

    std::optional<AnsiString> Text(nl_item item) const {
        return LocaleText(nl_langinfo_l(item, locale), codeset);
    }
};

LocaleSource::LocaleSource(const char* name) : m_system(std::make_unique<System>()) {
    m_system->locale = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, name, locale_t{});
    // The destructor does not run when a constructor throws; nothing leaks, since there is no
    // locale to free and m_system releases its own memory.
    if (m_system->locale == locale_t{}) {
        const AnsiString shown = *name == '\0' ? EnvironmentLocaleName() : SystemText(name);
        throw EConvertError(FormatText(rtl::texts::LocaleMissing, {shown}));
    }
    m_system->codeset = nl_langinfo_l(CODESET, m_system->locale);
}

LocaleSource::~LocaleSource() {
    // Runs once per locale, because copying is deleted and a constructed object has a valid
    // handle.
    freelocale(m_system->locale);
}

std::optional<AnsiString> LocaleSource::DecimalSeparator() const {
    return m_system->Text(RADIXCHAR);
}

std::optional<AnsiString> LocaleSource::ThousandSeparator() const {
    return m_system->Text(THOUSEP);
}

std::optional<LocaleSource::ShortDate> LocaleSource::ShortDateFormat() const {
    const auto fmt = m_system->Text(D_FMT);
    if (!fmt) return std::nullopt;
    return ConvertDateFormat(*fmt);
}

std::optional<char> LocaleSource::TimeSeparator() const {
    // "%H:%M:%S" and the like: the first character between two conversions.
    const auto t = m_system->Text(T_FMT);
    if (!t) return std::nullopt;
    const auto pos = t->find('%');
    // In "%H:%M:%S" pos is 0 and the character at pos + 2 is ':'. A lone "%T" ends too early,
    // "%-H:%M" has a letter there and "%H%M" another '%', so these give nothing.
    if (pos == AnsiString::npos || pos + 2 >= t->size() || IsLetter((*t)[pos + 2]) ||
        (*t)[pos + 2] == '%')
        return std::nullopt;
    return (*t)[pos + 2];
}

std::optional<AnsiString> LocaleSource::MonthName(int month, bool abbreviated) const {
    // glibc numbers the month items consecutively, so 0 gives MON_1 and 11 gives MON_12. The range
    // is not checked here: a month outside 0 to 11 would select some other item.
    return m_system->Text(static_cast<nl_item>((abbreviated ? ABMON_1 : MON_1) + month));
}

std::optional<AnsiString> LocaleSource::DayName(int day, bool abbreviated) const {
    // DAY_1 and ABDAY_1 are Sunday, so the day needs no shift: 6 gives DAY_7, Saturday.
    return m_system->Text(static_cast<nl_item>((abbreviated ? ABDAY_1 : DAY_1) + day));
}

}  // namespace rtl::detail
