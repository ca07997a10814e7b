#pragma once
// A watchdog: a thread that aborts the whole process with a message when it is still armed after
// the given time, so that a loop that never ends fails instead of hanging the suite. Disarmed by
// its destructor or by disarm(). Tests get one each from TestWatchdog; this is its clock.
//
//   Watchdog watchdog(10, "Modal.ClosesAfterActivation");
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    Watchdog(int seconds, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Stops the timer; the process is safe from this watchdog from then on.
    void disarm();

private:
    void run(std::chrono::steady_clock::time_point deadline);

    std::string m_what;
    int m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_disarmed = false;
    std::thread m_thread;
};
