// pos-host.exe under wine on a real X server: Xvfb started for the test, a wine session of its
// own on it (the X11 graphics driver), xdotool typing and clicking as a person would, down to
// the rate file, which the Linux cdstool reads back. Skipped where Xvfb, xdotool or wine is
// missing.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/DateUtils.h"
#include "tests/e2e/CaptureOnScreen.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/XvfbServer.h"

using namespace e2e;

namespace {

class WineX11Typing : public testing::Test {
protected:
    void SetUp() override {
        std::string missing = X11Session::Missing();
        if (missing.empty()) missing = WineSession::Missing();
        if (missing.empty() && !XvfbServer::Installed()) missing = "Xvfb is not installed";
        if (!missing.empty()) GTEST_SKIP() << missing;
        m_server = std::make_unique<XvfbServer>(CaptureOnScreen::ScreenWidth,
                                                CaptureOnScreen::ScreenHeight);
        m_wine = std::make_unique<WineX11Session>(WineTarget().prefix, m_server->display());
        m_x = std::make_unique<X11Session>(m_server->display());
    }

    std::unique_ptr<CaptureOnScreen> StartCapture(const std::vector<std::string>& args) {
        return std::make_unique<CaptureOnScreen>(*m_x, folder, m_wine->session().launcher(), args);
    }

    RuntimeFolder folder{false, "", WineTarget().bin};

private:
    // Destroyed in reverse: the wine session ends before its X server.
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WineX11Session> m_wine;
    std::unique_ptr<X11Session> m_x;
};

}  // namespace

// Real key-downs that the loop's TranslateMessage turns into characters, and clicks on the
// keypad's buttons inside the window's region.
TEST_F(WineX11Typing, TypedAndClickedOnTheKeypadDownToTheSavedFile) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8"});
    if (!capture->ready()) return;
    capture->TypeAndClickTheSampleRates();
    if (HasFailure()) return;

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFileWithCdsTool(folder.rateFile()),
                     SampleStoreRates(12.5, 6.25, 0.75));
    EXPECT_NE(r.out.find("PESO ARGENTINO"), std::string::npos) << r.out;
}

// A keyboard wedge's keys, all at once: those behind each Enter wait in the queue for the next
// prompt; the question is answered once it is up.
TEST_F(WineX11Typing, KeysTypedFasterThanTheScreenChangesLandOnTheirCurrencies) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8"});
    if (!capture->ready()) return;
    capture->TypeTheSampleRatesAtOnce();

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFileWithCdsTool(folder.rateFile()),
                     SampleStoreRates(12.5, 6.25, 0.75));
}

// Real keys typed ahead of the zero notice: the system's queue drops them when it opens.
TEST_F(WineX11Typing, KeysTypedAheadOfTheZeroNoticeAreDroppedNotGivenToTheNextCurrency) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8"});
    if (!capture->ready()) return;
    capture->TypeAheadOfTheZeroNotice();
    if (HasFailure()) return;

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFileWithCdsTool(folder.rateFile()), SampleStoreRates(6.25, 7, 8));
}
