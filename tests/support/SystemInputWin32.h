#pragma once
// Windows: what the window tests inject and inspect, over the system's own windows (HeadlessUi.h
// gives it as Headless(), the name of its Linux form). Input is the system's own, sent with
// SendInput as a keyboard and a mouse give it: a key reaches the window with the keyboard focus
// as a key-down that the loop's TranslateMessage turns into the layout's character, and a key-up;
// the modifiers are keys pressed around it, so the key state is the system's. A button is
// pressed where the pointer is moved to, and the system routes it: to the window holding the
// mouse capture, else to the window under the pointer (hidden and disabled windows, and the
// parts outside a window's region, get none). Paints are counted as the thread's loop takes
// WM_PAINT from the queue (a thread hook), with the area that was invalid then: what the window
// procedure paints and shows on screen.
//
// Hazard: input goes to the desktop's foreground window and the pointer's place is the
// desktop's, so each test program has a desktop of its own (TestDesktop.h). The hook is the
// thread's; every test of a program runs on the main thread, so one instance serves them all.
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/winapi/Windows.h"

class SystemInput {
public:
    static SystemInput& Instance() {
        static SystemInput input;
        return input;
    }
    SystemInput(const SystemInput&) = delete;
    SystemInput& operator=(const SystemInput&) = delete;

    // One key pressed and released, with the modifiers held around it. It reaches the window
    // with the keyboard focus, whatever hwnd says (hwnd is where the caller expects it). The
    // keyboard layout gives the character, so none can be asked for here.
    void injectKeyPress(HWND /*hwnd*/, WORD virtualKey,
                        std::optional<unsigned char> character = std::nullopt, bool shift = false,
                        bool control = false, bool alt = false) {
        if (character)
            throw std::invalid_argument(
                "injectKeyPress: on Windows the keyboard layout gives the character");
        std::vector<INPUT> keys;
        const auto key = [&keys](WORD vk, bool up) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(in);
        };
        const WORD modifiers[] = {static_cast<WORD>(shift ? VK_SHIFT : 0),
                                  static_cast<WORD>(control ? VK_CONTROL : 0),
                                  static_cast<WORD>(alt ? VK_MENU : 0)};
        for (WORD m : modifiers)
            if (m) key(m, false);
        key(virtualKey, false);
        key(virtualKey, true);
        for (WORD m : modifiers)
            if (m) key(m, true);
        send(keys);
    }

    // One 1252 character typed alone, as an on-screen keyboard gives it: the system's key-down
    // is VK_PACKET's, and the loop's TranslateMessage gives the character in the window's code
    // page. It reaches the window with the keyboard focus, whatever hwnd says.
    void injectCharacter(HWND /*hwnd*/, unsigned char character) {
        const std::u16string utf16 = AnsiToUtf16(std::string(1, static_cast<char>(character)));
        std::vector<INPUT> keys(2);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wScan = static_cast<WORD>(utf16.at(0));
            keys[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        send(keys);
    }

    // The left button pressed and released at client coordinates of hwnd.
    void injectClick(HWND hwnd, int x, int y) {
        injectPress(hwnd, x, y);
        injectRelease(hwnd, x, y);
    }
    void injectPress(HWND hwnd, int x, int y) { button(hwnd, x, y, MOUSEEVENTF_LEFTDOWN); }
    void injectRelease(HWND hwnd, int x, int y) { button(hwnd, x, y, MOUSEEVENTF_LEFTUP); }
    // The pointer moved to client coordinates of hwnd, the button as it is.
    void injectMove(HWND hwnd, int x, int y) { button(hwnd, x, y, MOUSEEVENTF_MOVE); }

    // Paints taken from the queue, over all windows of the thread: an idle loop leaves it as is.
    std::size_t presentCount() const { return m_paints; }
    // The area of the window's last paint; empty when it has had none.
    RECT lastPresented(HWND hwnd) const {
        const auto it = m_lastPaint.find(hwnd);
        return it == m_lastPaint.end() ? RECT{} : it->second;
    }
    int screenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
    int screenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

private:
    SystemInput() {
        m_hook = SetWindowsHookExA(WH_GETMESSAGE, &SystemInput::OnMessage, nullptr,
                                   GetCurrentThreadId());
        if (!m_hook) throw std::runtime_error("SystemInput: SetWindowsHookExA failed");
    }

    // The pointer moved to the point, then the button (or a move alone).
    static void button(HWND hwnd, int x, int y, DWORD flags) {
        POINT at{x, y};
        if (!ClientToScreen(hwnd, &at))
            throw std::invalid_argument("SystemInput: a click on a window that is gone");
        if (!SetCursorPos(at.x, at.y)) throw std::runtime_error("SystemInput: SetCursorPos failed");
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        send({in});
    }

    static void send(std::vector<INPUT> inputs) {
        const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        if (sent != inputs.size()) throw std::runtime_error("SystemInput: SendInput failed");
    }

    static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM lParam) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_PAINT) {
            RECT area{};
            if (GetUpdateRect(msg->hwnd, &area, FALSE)) {
                SystemInput& self = Instance();
                ++self.m_paints;
                self.m_lastPaint[msg->hwnd] = area;
            }
        }
        return CallNextHookEx(nullptr, code, removal, lParam);
    }

    HHOOK m_hook = nullptr;
    std::size_t m_paints = 0;
    std::map<HWND, RECT> m_lastPaint;
};
