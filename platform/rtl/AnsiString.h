#pragma once
// Texts of the system: single bytes in code page 1252. Conversion to and from UTF-8 happens only
// at the edges (drawing, terminal, JSON, file names), never inside the system's own code, and only
// through this pair of conversions, which carry their own 1252 table: the same answer and the same
// errors on every platform, whatever converters the C library has.
//
// 1252 leaves five bytes undefined (0x81 0x8D 0x8F 0x90 0x9D); they are refused, never passed on
// as C1 controls, so that every text that converts converts back to the same bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

using AnsiString = std::string;

// What a conversion does with a byte or character that the other side cannot hold.
enum class TextPolicy {
    Refuse,   // an EConvertError naming it and its position: for every text the system keeps
    Replace,  // a '?' in its place: for messages, traces and titles, which must always be made
};

// Under Refuse, throws EConvertError when the text is not valid UTF-8 or holds a character that
// 1252 lacks. Under Replace, each such character, and each broken piece of a sequence, is one '?'.
AnsiString Utf8ToAnsi(std::string_view utf8, TextPolicy policy = TextPolicy::Refuse);
// Under Refuse, throws EConvertError for the five undefined bytes; under Replace each is a '?'.
std::string AnsiToUtf8(std::string_view ansi, TextPolicy policy = TextPolicy::Refuse);

// The same conversions between 1252 and UTF-16, for the wide-character calls of Windows. UTF-16
// gives a character outside the basic plane as a pair of surrogates, which 1252 never holds; a
// surrogate without its partner is refused like broken UTF-8 (a '?' under Replace).
std::u16string AnsiToUtf16(std::string_view ansi, TextPolicy policy = TextPolicy::Refuse);
AnsiString Utf16ToAnsi(std::u16string_view utf16, TextPolicy policy = TextPolicy::Refuse);

// The 1252 byte of a Unicode code point; nothing when 1252 has no such character.
std::optional<unsigned char> AnsiOfCodePoint(char32_t codePoint);

// The Unicode code point of a 1252 byte; 0 for the five bytes that 1252 leaves undefined (and
// for NUL, whose code point is 0).
char32_t CodePointOf(unsigned char byte);

// The project's one UTF-8 codec, for whoever reads or writes UTF-8 beside the conversions above
// (the JSON reader, the fonts' character sets): well-formed UTF-8 only, as Unicode defines it.
//
// The length of the UTF-8 sequence that starts with `lead` (1 to 4), or 0 for a byte that cannot
// start a well-formed one (a continuation byte, the overlong leads 0xC0 and 0xC1, 0xF5 and above).
std::size_t Utf8SequenceLength(unsigned char lead);
// One step of decoding at byte `at` (which must lie inside the text). A well-formed sequence
// gives its code point and length; an ill-formed one (an overlong form, a surrogate, a code
// point past U+10FFFF, a missing continuation byte) gives ok false and the length of its longest
// piece that could begin a sequence (at least one byte, so that a next step starts after it),
// and whether the text ended inside that piece.
struct Utf8Step {
    bool ok = false;
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool truncated = false;
};
Utf8Step DecodeUtf8At(std::string_view text, std::size_t at);
// Appends the UTF-8 of a Unicode scalar value (1 to 4 bytes); the caller never gives a surrogate
// or a value past U+10FFFF.
void AppendUtf8(std::string& out, char32_t codePoint);

// Literals are written in UTF-8 in the sources: "Não"_ansi is the 1252 text.
AnsiString operator""_ansi(const char* utf8, std::size_t length);
