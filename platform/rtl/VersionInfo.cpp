/*
 * Reads a module's version resource, a UTF-8 text of key=value lines, into a TVersionInfo.
 * LoadResource supplies the bytes, and each line is then converted to 1252, trimmed, split and
 * stored in the field its key names. The first bad line ends the reading with an EConvertError
 * that gives the module and line number, so no partly filled result reaches the caller.
 */
#include "platform/rtl/VersionInfo.h"

#include <charconv>
#include <set>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The whole text must be digits within 0..max; from_chars takes neither a '+' nor blanks. `value`
// may change even on failure: "12x" stores 12 and returns false.
bool ParseNumber(const AnsiString& text, int& value, int max) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 0 && value <= max;
}

bool ParseFileVersion(const AnsiString& text, TVersionInfo& info) {
    int* parts[] = {&info.Major, &info.Minor, &info.Release, &info.Build};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.', start);
        // The first three parts must be followed by a dot and the fourth must not: "1.2.3" fails
        // at the third part, "1.2.3.4.5" at the fourth.
        if ((i < 3) != (dot != AnsiString::npos)) return false;
        const AnsiString part =
            text.substr(start, dot == AnsiString::npos ? AnsiString::npos : dot - start);
        if (!ParseNumber(part, *parts[i], 65535)) return false;
        start = dot + 1;
    }
    return true;
}

}  // namespace

TVersionInfo ReadVersionInfo(HMODULE module) {
    const auto bytes = LoadResource(module, "VERSION", "1");
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TVersionInfo info;
    std::set<AnsiString> seen;
    int lineNumber = 0;
    std::size_t start = 0;
    // A final newline gives one more, empty line, which is skipped below. Without a newline,
    // `start` is set to size + 1, which ends the loop.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string raw =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        start = newline == std::string::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        // Does not return: the code after each call relies on the exception.
        const auto fail = [&](const AnsiString& why) {
            throw EConvertError(FormatText(
                rtl::texts::VersionLine,
                {rtl::detail::ModuleDisplayName(module), std::to_string(lineNumber), why}));
        };
        AnsiString line;
        try {
            // Converting line by line lets an encoding error carry its line number. Trim also
            // removes the CR of a CRLF line end.
            line = Trim(Utf8ToAnsi(raw));
        } catch (const EConvertError& e) {
            fail(e.Message());
        }
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may hold further ones. "Key=" gives an empty value,
        // which the text fields accept and the numeric ones refuse.
        const std::size_t eq = line.find('=');
        if (eq == AnsiString::npos || eq == 0)
            fail(FormatText(rtl::texts::VersionNoEquals, {line}));
        const AnsiString key = Trim(line.substr(0, eq));
        const AnsiString value = Trim(line.substr(eq + 1));
        // Keys are compared after trimming and with regard to case, so "Language =a" and
        // "Language=b" clash while "language" is another key.
        if (!seen.insert(key).second) fail(FormatText(rtl::texts::VersionDuplicate, {key}));
        if (key == "FileVersion") {
            if (!ParseFileVersion(value, info))
                fail(FormatText(rtl::texts::VersionBadNumber, {value}));
            info.FileVersion = value;
        } else if (key == "ProductVersion") {
            info.ProductVersion = value;
        } else if (key == "VersionText") {
            info.VersionText = value;
        } else if (key == "Language") {
            info.Language = value;
        } else if (key == "CodePage") {
            if (!ParseNumber(value, info.CodePage, 65535))
                fail(FormatText(rtl::texts::VersionBadCodePage, {value}));
        } else {
            // A key without a field of its own is kept here under its name, so an unknown one is
            // no error.
            info.Strings[key] = value;
        }
    }
    return info;
}
