// The typographic keysyms (quotes, dashes, dagger) live in keysymdef.h's publishing group,
// which keysym.h leaves out unless asked.
#define XK_PUBLISHING
#include "platform/backends/x11/X11Keyboard.h"

#include <X11/keysym.h>

#include "platform/rtl/AnsiString.h"

namespace x11::detail {

namespace {

// Legacy keysyms of those glyphs (the rest reach us as Unicode keysyms, 0x1000000 + code point).
struct KeysymCode {
    // Matched exactly against the pressed key's keysym, so each glyph needs its own row and the
    // order of rows is free.
    Keysym keysym;
    // A Unicode code point, not the 1252 byte: AnsiOfCodePoint makes that conversion when a row
    // matches.
    unsigned codePoint;
};
constexpr KeysymCode LegacyKeysyms[] = {
    {XK_EuroSign, 0x20AC},
    {XK_Scaron, 0x0160},
    {XK_scaron, 0x0161},
    {XK_Zcaron, 0x017D},
    {XK_zcaron, 0x017E},
    {XK_OE, 0x0152},
    {XK_oe, 0x0153},
    {XK_Ydiaeresis, 0x0178},
    {XK_singlelowquotemark, 0x201A},
    {XK_doublelowquotemark, 0x201E},
    {XK_ellipsis, 0x2026},
    {XK_dagger, 0x2020},
    {XK_doubledagger, 0x2021},
    {XK_permille, 0x2030},
    {XK_leftsinglequotemark, 0x2018},
    {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C},
    {XK_rightdoublequotemark, 0x201D},
    {XK_enfilledcircbullet, 0x2022},
    {XK_endash, 0x2013},
    {XK_emdash, 0x2014},
    {XK_trademark, 0x2122},
};

}  // namespace

// Contiguous keysym runs are mapped by their offset from the run's first key; the rest go through
// the switch. A result of 0 makes translate skip the KeyDown or KeyUp, though a Char may still
// follow.
WORD VirtualKeyOfKeysym(Keysym k) {
    if (k >= XK_0 && k <= XK_9) return static_cast<WORD>('0' + (k - XK_0));
    // Both cases give the capital's code, since a virtual key names the key and not the letter
    // typed: XK_c and XK_C both give 'C', 0x43.
    if (k >= XK_a && k <= XK_z) return static_cast<WORD>('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z) return static_cast<WORD>('A' + (k - XK_A));
    // Digits arrive here only with NumLock in effect; otherwise the keypad sends XK_KP_Left and
    // the like, handled below with the ordinary movement keys.
    if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<WORD>(VK_NUMPAD0 + (k - XK_KP_0));
    if (k >= XK_F1 && k <= XK_F24) return static_cast<WORD>(VK_F1 + (k - XK_F1));
    switch (k) {
        case XK_BackSpace:
            return VK_BACK;
        case XK_Tab:
        // Shift+Tab commonly arrives as this keysym, and must still count as Tab.
        case XK_ISO_Left_Tab:
            return VK_TAB;
        case XK_Return:
        case XK_KP_Enter:
            return VK_RETURN;
        case XK_Escape:
            return VK_ESCAPE;
        case XK_space:
        case XK_KP_Space:
            return VK_SPACE;
        case XK_Prior:
        case XK_KP_Prior:
            return VK_PRIOR;
        case XK_Next:
        case XK_KP_Next:
            return VK_NEXT;
        case XK_End:
        case XK_KP_End:
            return VK_END;
        case XK_Home:
        case XK_KP_Home:
            return VK_HOME;
        case XK_Left:
        case XK_KP_Left:
            return VK_LEFT;
        case XK_Up:
        case XK_KP_Up:
            return VK_UP;
        case XK_Right:
        case XK_KP_Right:
            return VK_RIGHT;
        case XK_Down:
        case XK_KP_Down:
            return VK_DOWN;
        case XK_Insert:
        case XK_KP_Insert:
            return VK_INSERT;
        case XK_Delete:
        case XK_KP_Delete:
            return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R:
            return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            return VK_MENU;
        case XK_KP_Multiply:
            return VK_MULTIPLY;
        case XK_KP_Add:
            return VK_ADD;
        case XK_KP_Subtract:
            return VK_SUBTRACT;
        // Keypads whose decimal key types a comma may send the separator keysym instead.
        case XK_KP_Decimal:
        case XK_KP_Separator:
            return VK_DECIMAL;
        case XK_KP_Divide:
            return VK_DIVIDE;
        case XK_comma:
            return VK_OEM_COMMA;
        case XK_minus:
            return VK_OEM_MINUS;
        case XK_period:
            return VK_OEM_PERIOD;
        default:
            return 0;
    }
}

std::optional<unsigned char> CharacterOfKeyPress(const char* latin1, int length, Keysym keysym) {
    // Must precede the length test: XLookupString gives Delete the single byte 0x7F, which would
    // otherwise be returned as a character.
    if (keysym == XK_Delete || keysym == XK_KP_Delete) return std::nullopt;
    if (length == 1) {
        // Where plain char is signed, 0xE9 would be negative and fail the range comparison below.
        const auto byte = static_cast<unsigned char>(latin1[0]);
        // XLookupString never types the C1 controls; were it to, they mean nothing in 1252.
        if (byte >= 0x80 && byte < 0xA0) return std::nullopt;
        return byte;
    }
    // Only a length of 0 goes on to the keysym.
    if (length > 1) return std::nullopt;
    // The upper bound is U+10FFFF. For example, 0x1002022 less 0x1000000 is 0x2022, the bullet.
    if (keysym >= 0x1000000 && keysym <= 0x110FFFF)
        return AnsiOfCodePoint(static_cast<unsigned>(keysym - 0x1000000));
    for (const KeysymCode& legacy : LegacyKeysyms)
        if (legacy.keysym == keysym) return AnsiOfCodePoint(legacy.codePoint);
    // Arrows, function keys and modifiers alone end here.
    return std::nullopt;
}

}  // namespace x11::detail
