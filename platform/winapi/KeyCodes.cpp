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
