// pos-host killed with SIGKILL at random moments of confirmed captures, three hundred times
// (tests/reliability/KillCampaign.h): the rate file is always the old or the new whole table.
#include <gtest/gtest.h>

#include "tests/reliability/KillCampaign.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/TestWatchdog.h"

using namespace reliability;

TEST(KillDuringCapture, RateFileIsAlwaysTheOldOrTheNewWholeTable) {
    TestWatchdog::Allow(540);  // three hundred whole runs; CTest's limit for this program is 600 s
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;

    const KillCampaign campaign;
    ExpectWholeTablesThroughTheKills(campaign);
}
