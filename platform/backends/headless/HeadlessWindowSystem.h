#pragma once
// A window system without a display: windows live in memory, pixels stay in the OS-call layer's
// backing stores (snapshots read them), and input is whatever a test or a script injects.
// waitEvents returns at once when something was injected and otherwise sleeps until an
// injection, a wake() (a message posted from another thread) or the timeout: a loop with nothing
// to do uses no processor, and whatever can end its wait wakes it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/winapi/WindowSystem.h"

class HeadlessWindowSystem : public WindowSystem {
public:
    // What the system knows of one window, for tests to inspect.
    struct WindowState {
        WindowCreateParams params;
        RECT bounds;
        bool visible = false;
        std::vector<RECT> shape;            // empty: no region
        int cursorId = 0;                   // 0 until a cursor is set
        int iconWidth = 0, iconHeight = 0;  // 0: no icon
        std::size_t presents = 0;
        std::size_t presentsWhenShown = 0;  // at the last show: 0 means shown unpainted
        RECT lastPresented;
    };

    explicit HeadlessWindowSystem(int screenWidth = 1024, int screenHeight = 768);

    void setScreenSize(int width, int height);

    // Queues an event for the next pumpEvents; may be called from any thread.
    void inject(const NativeEvent& event);
    // One physical key press as a keyboard gives it: KeyDown, then Char when the key has a
    // character (Backspace 8, Enter 13 and Esc 27 included), then KeyUp. The character is the
    // one the key gives on a plain layout unless one is passed. A null window means the one
    // that has the keyboard (the active window).
    void injectKeyPress(HWND hwnd, WORD virtualKey,
                        std::optional<unsigned char> character = std::nullopt, bool shift = false,
                        bool control = false, bool alt = false);
    // Typing one 1252 character: the key that gives it when there is one, otherwise the
    // character alone.
    void injectCharacter(HWND hwnd, unsigned char character);
    // A left click at client coordinates: press and release.
    void injectClick(HWND hwnd, int x, int y);
    std::size_t pendingEvents() const;

    // The key that types a character, 0 when none does.
    static WORD KeyOfCharacter(unsigned char character);

    // present() calls, over all windows: an idle loop must leave this unchanged.
    std::size_t presentCount() const { return m_presents; }
    // nullptr for a window this system does not know (never made, or destroyed).
    const WindowState* window(HWND hwnd) const;
    // The window that was last shown with the focus, nullptr when none.
    HWND focusedWindow() const { return m_focused; }

    void createWindow(HWND hwnd, const WindowCreateParams& params) override;
    void destroyWindow(HWND hwnd) override;
    void showWindow(HWND hwnd, bool visible, bool takeFocus) override;
    void moveWindow(HWND hwnd, int x, int y, int width, int height) override;
    void setTitle(HWND hwnd, const AnsiString& title) override;
    void setShape(HWND hwnd, const std::vector<RECT>& rectangles) override;
    void setCursor(HWND hwnd, int cursorId) override;
    void setIcon(HWND hwnd, const PixelBuffer& icon) override;
    void present(HWND hwnd, const PixelBuffer& backingStore, const RECT& area) override;
    void pumpEvents(std::vector<NativeEvent>& events) override;
    void waitEvents(int timeoutMs) override;
    void wake() override;
    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    bool isHeadless() const override { return true; }

private:
    WindowState* find(HWND hwnd);

    int m_screenWidth;
    int m_screenHeight;
    std::map<HWND, WindowState> m_windows;
    HWND m_focused = nullptr;
    std::size_t m_presents = 0;

    mutable std::mutex m_mutex;  // guards m_injected and m_woken only
    std::condition_variable m_injectedCv;
    std::deque<NativeEvent> m_injected;
    bool m_woken = false;
};
