// pos-host.exe under wine killed at random moments of confirmed captures
// (tests/reliability/KillCampaign.h): the rate file is always the old or the new whole table.
// The save's Windows path is the one under test: the folder's named mutex, whose holder dies
// with it and is taken over by the next save, and the replacement by MoveFileExW.
#include <gtest/gtest.h>

#include "tests/e2e/WineSession.h"
#include "tests/reliability/KillCampaign.h"
#include "tests/support/TestWatchdog.h"

using namespace e2e;
using namespace reliability;

TEST(KillDuringCaptureUnderWine, RateFileIsAlwaysTheOldOrTheNewWholeTable) {
    TestWatchdog::Allow(280);  // CTest's limit for this program is 300 s
    if (const std::string missing = WineSession::Missing(); !missing.empty())
        GTEST_SKIP() << missing;

    const WineSession wine(WineTarget().prefix);
    KillCampaign campaign;
    // Fewer than natively, since the native campaign has already spread its kills over the logic
    // that both systems share; and one capture at a time: the windows of every program of a
    // wine session share one desktop, where only one of them is active, and a capture whose
    // window is not gets no scripted keys.
    campaign.killsWanted = 100;
    campaign.workers = 1;
    campaign.aimAtTheSave = true;
    campaign.bin = WineTarget().bin;
    campaign.launcher = wine.launcher();
    ExpectWholeTablesThroughTheKills(campaign);
}
