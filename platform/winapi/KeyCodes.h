#pragma once
// Characters and the keys that type them, beyond the platform's calls: shared by the window
// systems and the input script.
#include "platform/winapi/Windows.h"

// The key that types a printable character on a plain keyboard (digits, letters of either case,
// space, comma, period, minus), 0 for any other. Control characters are left out on purpose:
// whether a tab or an escape byte is a key press or a bare character is the caller's choice.
WORD VirtualKeyOfCharacter(unsigned char character);
