// The capture tests run from a copy of this program in a temporary folder (RelocatedMain.h),
// with the module's units initialised as a host's package loader would.
#include <gtest/gtest.h>

#include "module/OutrasMoedas.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/RelocatedMain.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestWatchdog.h"

int main(int argc, char** argv) {
    const int relaunched = capturetest::RelaunchInTempFolder(argc, argv);
    if (relaunched >= 0) return relaunched;
    FailOnCrash();
    UseDesktopOfItsOwn();
    testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    capturetest::PreparaProcesso();
    Initialize();
    const int status = RUN_ALL_TESTS();
    Finalize();
    return status;
}
