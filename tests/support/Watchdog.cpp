/*
 * Sleeps on a second thread until disarmed, or aborts the process once the deadline passes.
 */
#include "tests/support/Watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(int seconds, std::string what) : m_what(std::move(what)), m_seconds(seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    m_thread = std::thread([this, deadline] { run(deadline); });
}

Watchdog::~Watchdog() {
    disarm();
}

void Watchdog::disarm() {
    {
        // Set under the mutex, or run could test the flag, miss the notify and sleep on to the
        // deadline.
        std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_wake.notify_all();
    // After a first disarm the thread is no longer joinable, so the destructor's call passes
    // through.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void Watchdog::run(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_until(lock, deadline, [this] { return m_disarmed; })) return;
    // The test's thread is stuck (or far too slow): nothing else can be trusted to end it.
    std::fprintf(stderr, "watchdog: %s still running after %d s, aborting\n", m_what.c_str(),
                 m_seconds);
    std::fflush(stderr);
    std::abort();
}
