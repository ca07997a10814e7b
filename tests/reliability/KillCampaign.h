#pragma once
// pos-host killed with SIGKILL at random moments of confirmed captures, many times over: after
// each run the rate file must be a whole table, the one before the capture or the one it saved,
// and what a killed save leaves behind must not disturb the next save, which clears it away.
// Several runtime folders work side by side to keep the run short; each has its own rate file.
// The same campaign runs natively and under wine: only the launcher and the bin differ.
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/PosHostFixture.h"

namespace reliability {

struct KillCampaign {
    int killsWanted = 300;
    int workers = 6;
    int maxRunsPerWorker = 400;  // a guard: kills that keep landing after the exit
    // Every other kill aimed at the save itself rather than at a moment of the run: a few
    // milliseconds after the save's temporary file appears. Where starting a program takes most
    // of a run and varies much (under wine), moments spread over the run seldom reach the save.
    bool aimAtTheSave = false;
    std::string bin = e2e::BinDir();
    e2e::Launcher launcher = [](const e2e::RuntimeFolder& folder, std::vector<std::string> args) {
        return e2e::NativeLaunch(folder, std::move(args));
    };
    // Kills a run and returns once nothing of it can change a file any more. Natively the
    // kernel ends a process's calls with it, and the wait for it that follows is enough.
    std::function<void(ChildProcess&)> kill = [](ChildProcess& child) {
        ::kill(child.pid(), SIGKILL);
    };
};

// Runs the campaign and fails the test on whatever it found, and when too few kills landed
// before the process ended by itself; prints the tally.
void ExpectWholeTablesThroughTheKills(const KillCampaign& campaign);

}  // namespace reliability
