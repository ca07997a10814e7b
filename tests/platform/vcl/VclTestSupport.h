#pragma once
// Shared by the UI library's tests: the headless window system, installed once per test process
// (the OS-call layer keeps one for the whole process), and small helpers.
#include <memory>

#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/vcl/TApplication.h"
#include "platform/winapi/WindowSystem.h"

inline HeadlessWindowSystem& Headless() {
    static HeadlessWindowSystem* system = [] {
        auto owned = std::make_unique<HeadlessWindowSystem>(1024, 768);
        HeadlessWindowSystem* raw = owned.get();
        SetWindowSystem(std::move(owned));
        return raw;
    }();
    return *system;
}

// Runs ProcessMessages until the condition holds; the watchdog of the test stops a loop that
// never gets there.
template <class Condition>
void PumpUntil(Condition condition) {
    while (!condition()) {
        Application->ProcessMessages();
        WaitMessage(5);
    }
}

// Empties the queue of whatever a previous test left.
inline void Drain() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}
