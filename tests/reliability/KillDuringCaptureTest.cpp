// pos-host killed with SIGKILL at random moments of confirmed captures, hundreds of times: the
// rate file must always be a whole table, the one before the capture or the one it saved, and
// what a killed save leaves behind must not disturb the next save. Several runtime folders work
// side by side to keep the run short; each one has its own rate file.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/TestWatchdog.h"

using namespace e2e;
using namespace reliability;

namespace {

constexpr int KillsWanted = 300;
constexpr int Workers = 6;
constexpr int MaxRunsPerWorker = 400;  // a guard: kills that keep landing after the exit

struct Tally {
    std::atomic<int> kills{0};
    std::atomic<int> runs{0};
    std::atomic<int> keptOld{0};  // killed runs after which the file was the earlier one
    std::atomic<int> tookNew{0};  // killed runs after which the file was the new one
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

void Work(int worker, Tally& tally) {
    RuntimeFolder folder;
    const std::string packet = folder.file("packet.json");
    WriteFile(packet, ThreeCurrenciesJson);
    std::mt19937 random(static_cast<unsigned>(worker * 7919 + 17));

    // A first, whole capture: the earlier file of the first killed run, and the time a whole run
    // takes on this machine, which the kill moments are spread over.
    std::vector<long> current = {worker * 100000L + 1, worker * 100000L + 2, worker * 100000L + 3};
    const auto start = std::chrono::steady_clock::now();
    const ChildResult first = RunPosHost(folder, HeadlessArgs(packet, ConfirmingKeys(current)));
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

    for (int run = 1; run <= MaxRunsPerWorker && tally.kills.load() < KillsWanted; ++run) {
        const std::vector<long> next = {worker * 100000L + run * 10 + 1,
                                        worker * 100000L + run * 10 + 2,
                                        worker * 100000L + run * 10 + 3};
        // Half the moments anywhere in the run, half near its end, where the save is.
        std::uniform_real_distribution<double> anywhere(0.0, 1.2), nearEnd(0.7, 1.05);
        const double at = wholeMs * (run % 2 ? anywhere(random) : nearEnd(random));

        ChildProcess::Options options = PosHostEnvironment("");
        options.workDir = folder.path();
        std::vector<std::string> argv = HeadlessArgs(packet, ConfirmingKeys(next));
        argv.insert(argv.begin(), folder.posHost());
        ChildProcess child(std::move(argv), std::move(options));
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at));
        kill(child.pid(), SIGKILL);
        const ChildResult r = child.wait(RunLimit);
        tally.runs++;
        const bool killed = r.signal == SIGKILL;
        if (!killed) wholeMs = std::min(wholeMs, at);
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
                       " (killed at " + std::to_string(at) +
                       " ms): the rate file is not a whole table: " + e.what());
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
    const ChildResult end = RunPosHost(folder, HeadlessArgs(packet, ConfirmingKeys(last)));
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

}  // namespace

TEST(KillDuringCapture, RateFileIsAlwaysTheOldOrTheNewWholeTable) {
    TestWatchdog::Allow(540);  // three hundred whole runs; CTest's limit for this program is 600 s
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;

    Tally tally;
    std::vector<std::thread> threads;
    for (int w = 1; w <= Workers; ++w) threads.emplace_back(Work, w, std::ref(tally));
    for (auto& t : threads) t.join();

    for (const std::string& f : tally.failures) ADD_FAILURE() << f;
    EXPECT_GE(tally.kills.load(), KillsWanted)
        << "kills that landed before the process ended by itself";
    std::printf("%d runs, %d killed: %d left the earlier file, %d the new one\n", tally.runs.load(),
                tally.kills.load(), tally.keptOld.load(), tally.tookNew.load());
}
