/*
 * Runs a file call in a loop and sleeps between tries. Deadline and pause live in the object, so
 * successive Run calls share them.
 */
#include "platform/db/BusyFileRetry.h"

#include <algorithm>

#include "platform/rtl/RtlWin32.h"

namespace db {

namespace {

constexpr unsigned long LongestPause = 200;

// What a file that another program holds open answers.
bool heldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

}  // namespace

bool BusyFileRetry::Run(const std::function<bool()>& call) {
    for (;;) {
        if (call()) return true;
        const DWORD error = GetLastError();
        if (!heldByAnother(error)) return false;
        const ULONGLONG now = GetTickCount64();
        if (m_deadline == 0) m_deadline = now + BudgetMilliseconds;
        if (now >= m_deadline) return false;
        // The pause is cut to the time left, and one more try follows the last sleep before Run
        // gives up.
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(m_pause, m_deadline - now)));
        m_pause = std::min(m_pause * 2, LongestPause);
    }
}

}  // namespace db
