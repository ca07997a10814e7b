#pragma once
// Keyboard translation for the X11 window system, kept apart from the connection so that it can
// be checked without a server: keysyms to the platform's virtual keys, and key presses to the
// 1252 character they type.
#include <optional>

#include "platform/winapi/Windows.h"

namespace x11::detail {

// An X keysym (KeySym), spelt out so that this header does not bring in X's macros.
using Keysym = unsigned long;

// The virtual key of a key, from the keysym of its unshifted level (what the key is, not what it
// types; a keypad key's keysym as NumLock makes it). 0 for keys the platform has no code for.
WORD VirtualKeyOfKeysym(Keysym keysym);

// The 1252 character a key press types, from what XLookupString gave (Latin-1 bytes, `length`
// of them) and its keysym. Latin-1 and 1252 agree from 0xA0 to 0xFF and below 0x80; the 1252
// glyphs of 0x80-0x9F (the euro sign and a few more) come from their keysyms. Delete gives no
// character (the key-down alone tells it); nothing for keys that type nothing or more than one
// character.
std::optional<unsigned char> CharacterOfKeyPress(const char* latin1, int length, Keysym keysym);

}  // namespace x11::detail
