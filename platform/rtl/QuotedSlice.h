#pragma once
// A text from outside as a message quotes it. A name or a value in a packet, a file or a
// command line may be of any length (a 60 MB name), and a message that quoted it whole would be
// a line nobody can read, copied at every step it takes. Up to `limit` characters a text is
// quoted whole; past that, its first `limit` characters, an ellipsis and its length:
//
//   QuotedSlice(AnsiString(100, 'A'))   ->   "AAAA...A (80 characters)… (100 caracteres)"
//
// Quote only what came from outside: the program's own texts are bounded already.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/AnsiString.h"

inline constexpr std::size_t QuotedSliceLimit = 80;

// In 1252: one byte a character.
AnsiString QuotedSlice(const AnsiString& text, std::size_t limit = QuotedSliceLimit);
// In UTF-8: cut between two characters, counted as characters; bytes that are no UTF-8 count
// one each.
std::string QuotedSliceUtf8(std::string_view utf8, std::size_t limit = QuotedSliceLimit);
