#pragma once
// Keeps a scripted run from hanging: once the keys script has run out, the capture has the grace
// period to end by itself (the last key may be the one that closes it); if it is still running
// then, nobody is left to give it input, so the process says so on stderr and ends with status 3.
//
// The end comes from a thread of its own with _exit: the UI thread is inside the module's wait
// (or a dialog's modal loop), asleep or handling messages, with nothing safe to unwind through.
// Output written so far is flushed first.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace poshost {

class ScriptGuard {
public:
    explicit ScriptGuard(double graceSeconds) : m_graceSeconds(graceSeconds) {}
    ~ScriptGuard();
    ScriptGuard(const ScriptGuard&) = delete;
    ScriptGuard& operator=(const ScriptGuard&) = delete;

    // The script has no event left while input is awaited. Starts the grace period once; `why`
    // is what the process says if it ends (a template of PosHostTexts.h with %1 the seconds).
    void RanOut(const char* why);
    // The capture has returned: the guard will not end the process any more.
    void CaptureEnded();

private:
    void watch();

    double m_graceSeconds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ended = false;
    bool m_started = false;
    const char* m_why = nullptr;
    std::string m_seconds;  // the grace as the operator's locale writes it
    std::thread m_thread;
};

}  // namespace poshost
