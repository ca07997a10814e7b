#pragma once
// A headless window system for each test (on Windows, the system's own windows), windows whose
// procedure records every message it gets, and a clean queue before and after: the queue and
// the active window are the thread's, and every test of a binary runs on the same thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/winapi/Windows.h"
#ifndef _WIN32
#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/winapi/WindowSystem.h"
#endif

struct Recorder {
    // Tests declare recorders as locals, which die before TearDown destroys the windows: the
    // procedure only records into recorders that are still alive.
    Recorder() { Live().insert(this); }
    ~Recorder() { Live().erase(this); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    static std::set<const Recorder*>& Live() {
        static std::set<const Recorder*> live;
        return live;
    }

    std::vector<MSG> messages;
    // Runs inside the window procedure after the message is recorded.
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> onMessage;

    std::vector<UINT> codes() const {
        std::vector<UINT> out;
        for (const MSG& m : messages) out.push_back(m.message);
        return out;
    }
    // The messages among `wanted`, in order.
    std::vector<MSG> only(std::initializer_list<UINT> wanted) const {
        std::vector<MSG> out;
        for (const MSG& m : messages)
            for (UINT w : wanted)
                if (m.message == w) out.push_back(m);
        return out;
    }
};

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* recorder = static_cast<Recorder*>(GetWindowUserData(hwnd));
    if (!Recorder::Live().count(recorder)) return 0;
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    recorder->messages.push_back(m);
    if (recorder->onMessage) return recorder->onMessage(hwnd, msg, wParam, lParam);
    return 0;
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        auto system = std::make_unique<HeadlessWindowSystem>();
        m_system = system.get();
        SetWindowSystem(std::move(system));
#endif
        Drain();
    }

    void TearDown() override {
        for (HWND hwnd : m_windows)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        Drain();
#ifndef _WIN32
        SetWindowSystem(nullptr);
#endif
    }

    HWND Make(Recorder& recorder, int width = 200, int height = 100, HWND owner = nullptr) {
        WindowCreateParams params;
        params.x = 10;
        params.y = 20;
        params.width = width;
        params.height = height;
        params.owner = owner;
        params.proc = RecordingProc;
        params.userData = &recorder;
        HWND hwnd = CreateWindowA(params);
        m_windows.push_back(hwnd);
        return hwnd;
    }

    // Runs the loop until the queue is empty, as ProcessMessages would.
    static int Pump() {
        MSG msg;
        int count = 0;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            ++count;
        }
        return count;
    }

    static void Drain() {
        MSG msg;
        for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        }
    }

#ifndef _WIN32
    HeadlessWindowSystem& system() {
        return *m_system;
    }
#endif

private:
#ifndef _WIN32
    HeadlessWindowSystem* m_system = nullptr;
#endif
    std::vector<HWND> m_windows;
};
