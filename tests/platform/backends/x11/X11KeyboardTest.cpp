// Keysyms and looked-up strings to virtual keys and 1252 characters; no server needed.
#include <gtest/gtest.h>

#define XK_PUBLISHING
#include <X11/keysym.h>

#include "platform/backends/x11/X11Keyboard.h"

using x11::detail::CharacterOfKeyPress;
using x11::detail::VirtualKeyOfKeysym;

// Several keysyms may share one virtual key: main and keypad Enter both give 13, and both keypad
// decimal keysyms give VK_DECIMAL. Letters map to their capital whichever case the keysym has. A
// result of 0 means no virtual key, as for the c cedilla, which can still type a character.
TEST(X11Keyboard, KeysymsGiveThePlatformsVirtualKeys) {
    const struct {
        unsigned long keysym;
        WORD vk;
    } cases[] = {
        {XK_BackSpace, 8},
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_Escape, 27},
        {XK_Up, 38},
        {XK_KP_Up, 38},
        {XK_Left, 37},
        {XK_Delete, 46},
        {XK_KP_Delete, 46},
        {XK_0, 0x30},
        {XK_9, 0x39},
        {XK_a, 'A'},
        {XK_Z, 'Z'},
        {XK_KP_0, VK_NUMPAD0},
        {XK_KP_7, VK_NUMPAD0 + 7},
        {XK_comma, VK_OEM_COMMA},
        {XK_period, VK_OEM_PERIOD},
        {XK_KP_Decimal, VK_DECIMAL},
        {XK_KP_Separator, VK_DECIMAL},
        {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},
        {XK_Alt_L, VK_MENU},
        {XK_F1, VK_F1},
        {XK_ccedilla, 0},
        {XK_EuroSign, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

// The rows cover two sources. A single looked-up byte is the character itself, except Delete's
// 0x7F; with empty text the keysym decides. A Unicode keysym is 0x1000000 plus the code point, so
// 0x10020AC is U+20AC, the euro, which 1252 places at 0x80.
TEST(X11Keyboard, KeyPressesTypeTheir1252Character) {
    const struct {
        const char* text;
        int length;
        unsigned long keysym;
        int character;  // -1: none
    } cases[] = {
        {"\b", 1, XK_BackSpace, 8},
        {"\r", 1, XK_Return, 13},
        {"\x1b", 1, XK_Escape, 27},
        {"1", 1, XK_1, '1'},
        {",", 1, XK_comma, ','},
        {"\x7f", 1, XK_Delete, -1},      // Delete types nothing
        {"\xe7", 1, XK_ccedilla, 0xE7},  // Latin-1 and 1252 agree above 0xA0
        {"\xa0", 1, XK_nobreakspace, 0xA0},
        {"", 0, XK_EuroSign, 0x80},  // not Latin-1: from the keysym
        {"", 0, 0x10020AC, 0x80},    // the same as a Unicode keysym
        {"", 0, XK_OE, 0x8C},
        {"", 0, XK_leftdoublequotemark, 0x93},
        {"", 0, 0x1000101, -1},  // a-macron: not in 1252
        {"", 0, XK_Up, -1},
        {"ab", 2, XK_a, -1},  // a composed sequence is not one character
    };
    for (const auto& c : cases) {
        const auto got = CharacterOfKeyPress(c.text, c.length, c.keysym);
        // The other branch compares whole optionals, so a missing character fails the check
        // without an empty optional being dereferenced.
        if (c.character < 0)
            EXPECT_FALSE(got.has_value()) << std::hex << c.keysym;
        else
            EXPECT_EQ(got, std::optional<unsigned char>(static_cast<unsigned char>(c.character)))
                << std::hex << c.keysym;
    }
}
