#pragma once
// Windows only: a file call that another program's open handle refuses for a moment, tried
// again.
//
// Antivirus scanners, the search indexer and backup agents open a freshly written file for a few
// milliseconds. While one of them holds the rate file or a save's temporary, creating it,
// replacing it or opening it for writing fails with a sharing violation, "access denied" (a
// replace over a file that is held open) or a lock violation. Run tries such a call again after a
// pause that grows from 10 to 200 ms, until it succeeds, fails for another reason, or
// BudgetMilliseconds have passed since this retry's first pause. One BusyFileRetry serves a whole
// save, so the save waits that long at most in all, however many of its steps meet a holder.
//
// Hazards: the pauses block the calling thread, the capture's UI thread included, for up to the
// budget. "Access denied" is also what a folder the user may not write answers, so that failure
// too is final only once the budget is spent.
//
// Example: BusyFileRetry busy; if (!busy.Run([&] { return MoveFileExW(a, b, 0) != 0; })) the
// error is GetLastError()'s, as the move left it.
#include <functional>

namespace db {

class BusyFileRetry {
public:
    static constexpr unsigned long BudgetMilliseconds = 2000;

    // Runs call (true: done; false: failed, the reason in GetLastError) until it succeeds, fails
    // for a reason that is not another program's hold, or the budget is spent. Returns the last
    // result, with GetLastError as the last call left it.
    bool Run(const std::function<bool()>& call);

private:
    unsigned long long m_deadline = 0;  // GetTickCount64 when the budget is spent; 0: not started
    unsigned long m_pause = 10;         // milliseconds, before the next try
};

}  // namespace db
