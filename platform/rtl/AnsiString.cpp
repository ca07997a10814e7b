#include "platform/rtl/AnsiString.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/RtlTexts.h"

namespace {

using rtl::detail::Hex;
using rtl::detail::RtlText;

// A descriptor per conversion: they carry state and are not thread-safe, and a cached one per
// thread would be gone when static destructors of modules still convert texts at exit. Opening
// is cheap once the C library has loaded the code page's tables.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; on failure returns false with the offset of the offending byte and
    // whether the input merely ended inside a sequence.
    bool run(std::string_view in, std::string& out, std::size_t& badOffset, bool& truncated) {
        out.assign(in.size() * 3 + 4, '\0');
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t done = 0;
        while (inLeft > 0) {
            char* outPtr = out.data() + done;
            std::size_t outLeft = out.size() - done;
            const std::size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            done = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            badOffset = static_cast<std::size_t>(inPtr - in.data());
            truncated = errno == EINVAL;
            return false;
        }
        out.resize(done);
        return true;
    }

private:
    iconv_t m_cd;
};

// The code point of a well-formed UTF-8 sequence at `at`, or -1.
long DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    long cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return -1;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) return -1;
    for (int i = 1; i < length; ++i) {
        const unsigned char c = byte(at + static_cast<std::size_t>(i));
        if ((c & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

AnsiString ByteText(std::string_view text, std::size_t at) {
    return Hex(static_cast<unsigned char>(text[at]), 2);
}

}  // namespace

AnsiString Utf8ToAnsi(std::string_view utf8) {
    if (utf8.empty()) return {};
    Converter converter("CP1252", "UTF-8");
    if (!converter.ok()) throw EConvertError(rtl::texts::NoConverterAnsi + AnsiString(" UTF-8 -> CP1252"));
    std::string out;
    std::size_t bad = 0;
    bool truncated = false;
    if (converter.run(utf8, out, bad, truncated)) return out;
    const AnsiString offset = std::to_string(bad);
    if (truncated) throw EConvertError(RtlText(rtl::texts::Utf8Truncated, {ByteText(utf8, bad), offset}));
    const long cp = DecodeUtf8(utf8, bad);
    if (cp < 0) throw EConvertError(RtlText(rtl::texts::NotUtf8, {ByteText(utf8, bad), offset}));
    throw EConvertError(
        RtlText(rtl::texts::NotAnsiChar, {Hex(static_cast<unsigned long>(cp), 4), ByteText(utf8, bad), offset}));
}

std::string AnsiToUtf8(std::string_view ansi) {
    // Checked here rather than left to iconv: whether a converter maps the five holes of 1252 to
    // C1 controls differs between converters, and a silent mapping would not round-trip.
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            throw EConvertError(RtlText(rtl::texts::UndefinedAnsiByte, {ByteText(ansi, i), std::to_string(i)}));
    }
    Converter converter("UTF-8", "CP1252");
    if (!converter.ok()) throw EConvertError(rtl::texts::NoConverterAnsi + AnsiString(" CP1252 -> UTF-8"));
    std::string out;
    std::size_t bad = 0;
    bool truncated = false;
    if (converter.run(ansi, out, bad, truncated)) return out;
    throw EConvertError(RtlText(rtl::texts::UndefinedAnsiByte, {ByteText(ansi, bad), std::to_string(bad)}));
}

AnsiString operator""_ansi(const char* utf8, std::size_t length) {
    return Utf8ToAnsi(std::string_view(utf8, length));
}
