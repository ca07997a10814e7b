/*
 * Maps characters to virtual-key codes and back with fixed rules, without asking the system for
 * its keyboard layout. The two directions are not exact inverses, since several keys give one
 * character: VK_DECIMAL gives '.', but '.' leads back to VK_OEM_PERIOD. Neither function keeps any
 * state.
 */
#include "platform/winapi/KeyCodes.h"

WORD VirtualKeyOfCharacter(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
    if (c >= 'a' && c <= 'z') return static_cast<WORD>(c - 'a' + 'A');
    switch (c) {
        case ' ':
            return VK_SPACE;
        case ',':
            return VK_OEM_COMMA;
        case '.':
            return VK_OEM_PERIOD;
        case '-':
            return VK_OEM_MINUS;
        default:
            return 0;
    }
}

std::optional<unsigned char> CharacterOfVirtualKey(WORD vk, bool shift) {
    if (vk >= '0' && vk <= '9') return static_cast<unsigned char>(vk);
    // Letter keys carry the capital's code: key 67 gives 'C' with Shift, and 67 - 65 + 97 = 99,
    // 'c', without.
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(shift ? vk : vk - 'A' + 'a');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return static_cast<unsigned char>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_SPACE:
            return static_cast<unsigned char>(vk);
        case VK_OEM_COMMA:
            return ',';
        case VK_OEM_PERIOD:
        case VK_DECIMAL:
            return '.';
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            return '-';
        case VK_ADD:
            return '+';
        case VK_MULTIPLY:
            return '*';
        case VK_DIVIDE:
            return '/';
        default:
            return std::nullopt;
    }
}
