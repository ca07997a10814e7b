#pragma once
// Characters and the keys that type them, and the bits of key messages, beyond the platform's
// calls: shared by the window systems and the input script.
#include <cstdint>
#include <optional>

#include "platform/winapi/Windows.h"

// The lParam of key and character messages: repeat count 1; bit 29 when Alt is down; bits 30
// and 31 on release.
inline constexpr LPARAM KeyDownBits = 1;
inline constexpr LPARAM KeyAltBit = LPARAM{1} << 29;
inline constexpr LPARAM KeyUpBits =
    1 | (LPARAM{1} << 30) | static_cast<LPARAM>(std::uint32_t{1} << 31);

// The key that types a printable character on a plain keyboard (digits, letters of either case,
// space, comma, period, minus), 0 for any other. Control characters are left out on purpose:
// whether a tab or an escape byte is a key press or a bare character is the caller's choice.
WORD VirtualKeyOfCharacter(unsigned char character);
// The character a key gives on a plain layout: digits, letters (capitals with Shift), the
// keypad's digits and signs, space, comma, period, minus, and Backspace, Tab, Enter and Esc,
// whose characters are their codes. Nothing for keys that type none, like the arrows or Delete.
std::optional<unsigned char> CharacterOfVirtualKey(WORD virtualKey, bool shift);
