#include "apps/pos-host/ScriptGuard.h"

#include <chrono>
#include <cstdio>

#include "apps/pos-host/ExitStatus.h"
#include "apps/pos-host/HostProcess.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {

ScriptGuard::~ScriptGuard() {
    CaptureEnded();
    if (m_thread.joinable()) m_thread.join();
}

void ScriptGuard::RanOut(const char* why) {
    std::lock_guard lock(m_mutex);
    if (m_started || m_ended) return;
    m_started = true;
    m_why = why;
    // Here, on the UI thread: the separator is a setting the program may change.
    m_seconds = AnsiToUtf8(FloatToStr(m_graceSeconds), TextPolicy::Replace);
    m_thread = std::thread([this] { watch(); });
}

void ScriptGuard::CaptureEnded() {
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_wake.notify_all();
}

void ScriptGuard::watch() {
    const auto grace = std::chrono::duration<double>(m_graceSeconds);
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, grace, [this] { return m_ended; })) return;
    const std::string line = FormatUtf8(m_why, {m_seconds}) + "\n";
    // The UI thread may be writing too; a flush that races it may lose or mix a partial line of
    // stdout, never the exit status.
    std::fflush(nullptr);
    WriteStderrNow(line);
    EndProcessNow(exScriptRanOut);
}

}  // namespace poshost
