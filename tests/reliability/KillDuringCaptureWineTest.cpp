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
    // Fewer than natively: the native campaign has already spread its kills over the logic that
    // both systems share. Headless, each capture's windows are on a desktop of their own, so
    // captures side by side keep their scripted keys.
    campaign.killsWanted = 100;
    campaign.workers = 4;
    campaign.aimAtTheSave = true;
    campaign.bin = WineTarget().bin;
    campaign.launcher = wine.launcher();
    campaign.kill = [&](ChildProcess& child) { wine.kill(child); };
    ExpectWholeTablesThroughTheKills(campaign);
}
