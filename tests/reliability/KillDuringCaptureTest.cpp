// pos-host killed with SIGKILL at random moments of confirmed captures, three hundred times
// (tests/reliability/KillCampaign.h): the rate file is always the old or the new whole table.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/reliability/KillCampaign.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/TestWatchdog.h"

using namespace reliability;

TEST(KillDuringCapture, RateFileIsAlwaysTheOldOrTheNewWholeTable) {
    TestWatchdog::Allow(540);  // three hundred whole runs; CTest's limit for this program is 600 s
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;

    const KillCampaign campaign;
    const KillOutcome outcome = RunKillCampaign(campaign);
    for (const std::string& f : outcome.failures) ADD_FAILURE() << f;
    EXPECT_GE(outcome.kills, campaign.killsWanted)
        << "kills that landed before the process ended by itself";
    std::printf("%d runs, %d killed: %d left the earlier file, %d the new one\n", outcome.runs,
                outcome.kills, outcome.keptOld, outcome.tookNew);
}
