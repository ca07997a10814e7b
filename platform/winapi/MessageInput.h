#pragma once
// Internal to the OS-call layer: which kind of input a message is. On Linux the queue routes
// input when it is taken (keys to the active window, clicks stopped at a disabled one); on
// Windows the scripted input is routed the same way when the loop gets to it.
#include <cstdint>

#include "platform/winapi/Windows.h"

namespace winapi::detail {

enum class MessageInput : std::uint8_t { None, Keyboard, Pointer };

inline MessageInput InputKind(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return MessageInput::Keyboard;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return MessageInput::Pointer;
        default:
            return MessageInput::None;
    }
}

// A key going down or a character: typing, as opposed to a key's release.
inline bool IsKeyPress(UINT message) {
    return message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSCHAR;
}

}  // namespace winapi::detail
