#pragma once
// Texts of the system: single bytes in code page 1252. Conversion to and from UTF-8 happens only
// at the edges (drawing, terminal, JSON, file names), never inside the system's own code.
#include <cstddef>
#include <string>
#include <string_view>

using AnsiString = std::string;

// Throws EConvertError when the text is not valid UTF-8 or holds a character that 1252 lacks.
AnsiString Utf8ToAnsi(std::string_view utf8);
// Throws EConvertError for the five bytes that 1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D).
std::string AnsiToUtf8(std::string_view ansi);

// Literals are written in UTF-8 in the sources: "Não"_ansi is the 1252 text.
AnsiString operator""_ansi(const char* utf8, std::size_t length);
