/*
 * Converts between 1252, UTF-8 and UTF-16 by way of single Unicode code points. Text going to 1252
 * is decoded one character at a time and looked up with AnsiOfCodePoint; text leaving it passes
 * through ForEachCodePoint, which hands each code point to the caller's encoder. Both directions
 * share one table, kHighHalf, so they stay inverse to each other. The policy is applied where a
 * character fails, and positions in the error messages are zero-based offsets into the input.
 */
#include "platform/rtl/AnsiString.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Bytes 0x80..0x9F, the only ones whose code point is not their own value; 0 marks the five bytes
// that 1252 leaves undefined. Every other byte is the code point of the same number.
constexpr char32_t kHighHalf[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

AnsiString ByteText(std::string_view text, std::size_t at) {
    return IntToHex(static_cast<unsigned char>(text[at]), 2);
}

// Called when a step yielded no 1252 byte. The order of the tests matters: a truncated step also
// has ok false, so it must be picked out first. What reaches the last throw is well-formed UTF-8
// whose character 1252 lacks.
[[noreturn]] void RefuseUtf8(std::string_view utf8, std::size_t at, const Utf8Step& d) {
    const AnsiString offset = std::to_string(at);
    if (d.truncated)
        throw EConvertError(FormatText(rtl::texts::Utf8Truncated, {ByteText(utf8, at), offset}));
    if (!d.ok) throw EConvertError(FormatText(rtl::texts::NotUtf8, {ByteText(utf8, at), offset}));
    throw EConvertError(FormatText(rtl::texts::NotAnsiChar,
                                   {IntToHex(d.codePoint, 4), ByteText(utf8, at), offset}));
}

// The code point of each byte of a 1252 text, in order. An undefined byte is refused under
// Refuse and given as '?' otherwise.
template <typename Take>
void ForEachCodePoint(std::string_view ansi, TextPolicy policy, Take&& take) {
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ansi[i]);
        char32_t cp = CodePointOf(byte);
        // CodePointOf gives 0 both for NUL and for an undefined byte; testing the byte itself lets
        // a real NUL through.
        if (cp == 0 && byte != 0) {
            if (policy == TextPolicy::Refuse)
                throw EConvertError(FormatText(rtl::texts::UndefinedAnsiByte,
                                               {ByteText(ansi, i), std::to_string(i)}));
            cp = U'?';
        }
        take(cp);
    }
}

}  // namespace

char32_t CodePointOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighHalf[byte - 0x80] : byte;
}

std::optional<unsigned char> AnsiOfCodePoint(char32_t cp) {
    // Code point 0 returns here, so the zeros that mark undefined bytes in the table can't match
    // in the loop below. Code points 0x80 to 0x9F are not in the table either and give nothing.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (unsigned i = 0; i < 32; ++i)
        if (kHighHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

// On failure the length counts the bytes accepted before the bad or missing one, so the offending
// byte is examined again as a possible lead. For E2 82 41 the step fails with length 2 and the
// next one reads 41 as "A".
Utf8Step DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = Utf8SequenceLength(lead);
    if (length == 0) return {false, 0, 1, false};
    if (length == 1) return {true, lead, 1, false};
    // Indexed by sequence length: the bits of the lead byte that belong to the code point. Lengths
    // 0 and 1 have already returned.
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return {false, 0, i, true};
        const auto c = static_cast<unsigned char>(text[at + i]);
        // The second byte bounds the rest: it rules out overlong forms, surrogates and code points
        // above U+10FFFF before they are decoded.
        unsigned char low = 0x80, high = 0xBF;
        if (i == 1) {
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (c < low || c > high) return {false, 0, i, false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {true, cp, length, false};
}

// The inverse of DecodeUtf8At: the lead byte takes the top bits and each following byte six more.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

AnsiString Utf8ToAnsi(std::string_view utf8, TextPolicy policy) {
    // ASCII is the same bytes in both: the usual text needs no decoding.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return AnsiString(utf8);
    AnsiString out;
    // Enough for the whole result, since each step consumes at least one byte and writes exactly
    // one.
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Step d = DecodeUtf8At(utf8, at);
        const std::optional<unsigned char> byte =
            d.ok ? AnsiOfCodePoint(d.codePoint) : std::nullopt;
        // Under Refuse this throws, so the '?' below is reached only under Replace.
        if (!byte && policy == TextPolicy::Refuse) RefuseUtf8(utf8, at, d);
        out += byte ? static_cast<char>(*byte) : '?';
        at += d.length;
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi, TextPolicy policy) {
    std::string out;
    // A lower bound only: a byte from 0x80 up takes two or three bytes in UTF-8, and the string
    // grows as needed.
    out.reserve(ansi.size());
    ForEachCodePoint(ansi, policy, [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::u16string AnsiToUtf16(std::string_view ansi, TextPolicy policy) {
    std::u16string out;
    out.reserve(ansi.size());
    // 1252 holds nothing beyond the basic plane: one unit each.
    ForEachCodePoint(ansi, policy, [&](char32_t cp) { out += static_cast<char16_t>(cp); });
    return out;
}

AnsiString Utf16ToAnsi(std::u16string_view utf16, TextPolicy policy) {
    AnsiString out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A valid pair is handled before the lone-surrogate test, which would otherwise report its
        // first half as broken.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            if (policy == TextPolicy::Refuse) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                const char32_t cp =
                    0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
                throw EConvertError(
                    FormatText(rtl::texts::NotAnsiWideChar, {IntToHex(cp, 4), std::to_string(i)}));
            }
            out += '?';
            ++i;  // the pair is one character
            continue;
        }
        // Reached by a high surrogate at the end or without a low one after it, and by a low one
        // that no high one preceded. Only this unit is consumed, so the next is judged by itself.
        if (high || low) {
            if (policy == TextPolicy::Refuse)
                throw EConvertError(
                    FormatText(rtl::texts::LoneSurrogate, {IntToHex(unit, 4), std::to_string(i)}));
            out += '?';
            continue;
        }
        // Surrogates are dealt with above, so the unit is itself the code point.
        const std::optional<unsigned char> byte = AnsiOfCodePoint(unit);
        if (!byte && policy == TextPolicy::Refuse)
            throw EConvertError(
                FormatText(rtl::texts::NotAnsiWideChar, {IntToHex(unit, 4), std::to_string(i)}));
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

// Uses the default policy, Refuse: a literal with a character outside 1252 throws EConvertError
// when it is evaluated.
AnsiString operator""_ansi(const char* utf8, std::size_t length) {
    return Utf8ToAnsi(std::string_view(utf8, length));
}
