#include "tests/reliability/KillCampaign.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "tests/reliability/ReliabilitySupport.h"

namespace reliability {

using namespace e2e;

namespace {

struct KillOutcome {
    int runs = 0;
    int kills = 0;    // runs killed before they ended by themselves
    int keptOld = 0;  // killed runs after which the file was the earlier one
    int tookNew = 0;  // killed runs after which the file was the new one
    std::vector<std::string> failures;
};

struct Tally {
    std::atomic<int> kills{0};
    std::atomic<int> runs{0};
    std::atomic<int> keptOld{0};
    std::atomic<int> tookNew{0};
    std::mutex mutex;
    std::vector<std::string> failures;

    void fail(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        failures.push_back(what);
    }
};

std::vector<double> AsDoubles(const std::vector<long>& rates) {
    std::vector<double> d(rates.begin(), rates.end());
    std::sort(d.begin(), d.end());
    return d;
}

std::string Show(const std::vector<double>& rates) {
    std::ostringstream s;
    for (double r : rates) s << r << ' ';
    return s.str();
}

// Waits until a temporary file of a save that is not in `before` appears in the folder, or the
// child ends; true when it appeared.
bool WaitForTheSave(const RuntimeFolder& folder, const std::vector<std::string>& before,
                    ChildProcess& child) {
    while (child.running()) {
        for (const std::string& name : FilesStartingWith(folder.path(), "cdsMoedas.cds."))
            if (std::find(before.begin(), before.end(), name) == before.end()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

ChildResult RunToTheEnd(const KillCampaign& campaign, const RuntimeFolder& folder,
                        std::vector<std::string> args) {
    return RunStarted(campaign.launcher(folder, std::move(args)), RunLimit);
}

void Work(const KillCampaign& campaign, int worker, Tally& tally) {
    RuntimeFolder folder(false, "", campaign.bin);
    const std::string packet = folder.file("packet.json");
    WriteFile(packet, ThreeCurrenciesJson);
    std::mt19937 random(static_cast<unsigned>(worker * 7919 + 17));

    // A first, whole capture: the earlier file of the first killed run, and the time a whole run
    // takes on this machine, which the kill moments are spread over.
    std::vector<long> current = {worker * 100000L + 1, worker * 100000L + 2, worker * 100000L + 3};
    const auto start = std::chrono::steady_clock::now();
    const ChildResult first =
        RunToTheEnd(campaign, folder, HeadlessArgs(packet, ConfirmingKeys(current)));
    const auto whole = std::chrono::steady_clock::now() - start;
    if (first.exitStatus != 0) {
        tally.fail("worker " + std::to_string(worker) +
                   ": the first capture did not save: " + first.describe());
        return;
    }
    // How long a whole run takes, as an upper bound that only falls: a run that ends by itself
    // before its kill moment took less than that moment. A first run slowed by a busy machine
    // would otherwise spread every later kill past the end of the faster runs after it, and too
    // few kills would land.
    double wholeMs = std::chrono::duration<double, std::milli>(whole).count();

    for (int run = 1; run <= campaign.maxRunsPerWorker && tally.kills.load() < campaign.killsWanted;
         ++run) {
        const std::vector<long> next = {worker * 100000L + run * 10 + 1,
                                        worker * 100000L + run * 10 + 2,
                                        worker * 100000L + run * 10 + 3};
        // Half the moments anywhere in the run, half near its end, where the save is; or, aimed,
        // half a few milliseconds into the save.
        std::uniform_real_distribution<double> anywhere(0.0, 1.2), nearEnd(0.7, 1.05),
            intoTheSave(0.0, 5.0);
        const bool aimed = campaign.aimAtTheSave && run % 2 == 0;
        double at = wholeMs * (run % 2 ? anywhere(random) : nearEnd(random));

        const std::vector<std::string> before = FilesStartingWith(folder.path(), "cdsMoedas.cds.");
        Launch launch = campaign.launcher(folder, HeadlessArgs(packet, ConfirmingKeys(next)));
        ChildProcess child(launch.argv, launch.options);  // launch still names the prefix below
        if (aimed) {
            at = intoTheSave(random);
            if (WaitForTheSave(folder, before, child))
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at));
        }
        try {
            campaign.kill(child);
        } catch (const std::exception& e) {
            tally.fail("worker " + std::to_string(worker) + " run " + std::to_string(run) + ": " +
                       e.what());
            return;
        }
        const ChildResult r = child.wait(RunLimit);
        const bool killed = r.signal == SIGKILL;
        if (!killed && r.endedInWineStartUp()) {
            // Wine could not start it (see endedInWineStartUp): no capture, no save, and no
            // measure of how long a run takes. Not a run; the kills wanted still must land, and
            // the retry is in the prefix's tally.
            CountWineStartUpRetry(launch, "worker " + std::to_string(worker) + " run " +
                                              std::to_string(run) +
                                              ": wine could not start pos-host: started again");
            continue;
        }
        tally.runs++;
        if (!killed && !aimed) wholeMs = std::min(wholeMs, at);
        if (!killed && r.exitStatus != 0) {
            tally.fail("worker " + std::to_string(worker) + " run " + std::to_string(run) +
                       ": a run that was not killed did not save: " + r.describe());
            return;
        }

        std::vector<double> found;
        try {
            found = SortedRates(folder.rateFile());
        } catch (const std::exception& e) {
            tally.fail("worker " + std::to_string(worker) + " run " + std::to_string(run) +
                       " (killed at " + std::to_string(at) + (aimed ? " ms into the save" : " ms") +
                       "): the rate file is not a whole table: " + e.what());
            return;
        }
        if (found == AsDoubles(next)) {
            current = next;
            if (killed) tally.tookNew++;
        } else if (found == AsDoubles(current)) {
            if (!killed) {
                tally.fail("worker " + std::to_string(worker) +
                           ": a run that ended by itself left the old rates");
                return;
            }
            tally.keptOld++;
        } else {
            tally.fail("worker " + std::to_string(worker) + " run " + std::to_string(run) +
                       ": the rate file holds neither the old nor the new rates: " + Show(found));
            return;
        }
        if (killed) tally.kills++;
    }

    // What killed saves left behind (temporary files of dead processes) must not confuse a save
    // that runs to its end, and that save clears them away.
    const std::vector<long> last = {worker * 100000L + 99991, worker * 100000L + 99992,
                                    worker * 100000L + 99993};
    const ChildResult end =
        RunToTheEnd(campaign, folder, HeadlessArgs(packet, ConfirmingKeys(last)));
    if (end.exitStatus != 0) {
        tally.fail("worker " + std::to_string(worker) +
                   ": the save after the kills failed: " + end.describe());
        return;
    }
    try {
        if (SortedRates(folder.rateFile()) != AsDoubles(last))
            tally.fail("worker " + std::to_string(worker) +
                       ": the save after the kills did not write its rates");
    } catch (const std::exception& e) {
        tally.fail("worker " + std::to_string(worker) +
                   ": the save after the kills left no whole table: " + e.what());
    }
    const std::vector<std::string> leftovers = FilesStartingWith(folder.path(), "cdsMoedas.cds.");
    if (!leftovers.empty())
        tally.fail("worker " + std::to_string(worker) +
                   ": temporary files left after a whole save: " + leftovers.front());
}

KillOutcome RunKillCampaign(const KillCampaign& campaign) {
    Tally tally;
    std::vector<std::thread> threads;
    for (int w = 1; w <= campaign.workers; ++w)
        threads.emplace_back(Work, std::cref(campaign), w, std::ref(tally));
    for (auto& t : threads) t.join();
    KillOutcome outcome;
    outcome.runs = tally.runs.load();
    outcome.kills = tally.kills.load();
    outcome.keptOld = tally.keptOld.load();
    outcome.tookNew = tally.tookNew.load();
    outcome.failures = std::move(tally.failures);
    return outcome;
}

}  // namespace

void ExpectWholeTablesThroughTheKills(const KillCampaign& campaign) {
    const KillOutcome outcome = RunKillCampaign(campaign);
    for (const std::string& f : outcome.failures) ADD_FAILURE() << f;
    EXPECT_GE(outcome.kills, campaign.killsWanted)
        << "kills that landed before the process ended by itself";
    std::printf("%d runs, %d killed: %d left the earlier file, %d the new one\n", outcome.runs,
                outcome.kills, outcome.keptOld, outcome.tookNew);
}

}  // namespace reliability
