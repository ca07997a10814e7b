#pragma once
// Text from outside (a packet, a file, a command line) on its way to a person's terminal. The
// control characters a terminal acts on, the C0 range, DEL and the C1 range U+0080..U+009F, are
// shown escaped, so that a name in a packet can neither ring the bell, move the cursor, retitle
// the window nor hide the rest of the line:
//
//   E U R O ESC [ 3 1 m    ->   EURO\x1B[31m     (a backslash, x, 1, B: the colour never changes)
//   A TAB B, keeping TAB   ->   A TAB B           (CSV keeps its tabs and line breaks)
//
// C0 and DEL become \xHH, a C1 character \u00HH. Everything else passes as it is, backslashes
// included: the escapes are for reading, not to be read back. UTF-8 in and out.
#include <string>
#include <string_view>

std::string TerminalText(std::string_view utf8, std::string_view keep = {});
