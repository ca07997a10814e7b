// pos-host on a real X server: Xvfb started for the test, xdotool typing and clicking as a
// person would, at the screen positions the capture window's layout gives, down to the rate
// file. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/rtl/DateUtils.h"
#include "tests/e2e/CaptureOnScreen.h"
#include "tests/support/XvfbServer.h"

using namespace e2e;

namespace {

// One private X server per test, and a runtime folder to run pos-host from.
class X11Capture : public testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        m_server = std::make_unique<XvfbServer>(CaptureOnScreen::ScreenWidth,
                                                CaptureOnScreen::ScreenHeight);
    }
    const std::string& display() const { return m_server->display(); }

    RuntimeFolder folder;

private:
    std::unique_ptr<XvfbServer> m_server;
};

// Typed and clicked as a person would, with xdotool.
class X11Typing : public X11Capture {
protected:
    void SetUp() override {
        if (const std::string missing = X11Session::Missing(); !missing.empty())
            GTEST_SKIP() << missing;
        X11Capture::SetUp();
        if (!IsSkipped()) m_x = std::make_unique<X11Session>(display());
    }

    // pos-host started with `args`, its capture window holding the focus and its first prompt
    // awaiting input.
    std::unique_ptr<CaptureOnScreen> StartCapture(const std::vector<std::string>& args) {
        const Launcher native = [this](const RuntimeFolder& f, std::vector<std::string> a) {
            return NativeLaunch(f, std::move(a), display());
        };
        return std::make_unique<CaptureOnScreen>(*m_x, folder, native, args);
    }

private:
    std::unique_ptr<X11Session> m_x;
};

}  // namespace

TEST_F(X11Typing, TypedAndClickedOnTheKeypadDownToTheSavedFile) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8", "--trace"});
    if (!capture->ready()) return;
    capture->TypeAndClickTheSampleRates();
    if (HasFailure()) return;

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFile(folder.rateFile()), SampleStoreRates(12.5, 6.25, 0.75));
    EXPECT_NE(r.out.find("PESO ARGENTINO"), std::string::npos) << r.out;
}

TEST_F(X11Typing, KeysTypedFasterThanTheScreenChangesLandOnTheirCurrencies) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8"});
    if (!capture->ready()) return;
    capture->TypeTheSampleRatesAtOnce();

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFile(folder.rateFile()), SampleStoreRates(12.5, 6.25, 0.75));
}

TEST_F(X11Capture, AKeysScriptDrivesTheRealWindowsToo) {
    const std::string snaps = folder.file("snaps");
    std::filesystem::create_directory(snaps);
    const ChildResult r =
        RunPosHost(folder,
                   {"--locale", "pt_BR.UTF-8", "--snapshots", snaps, "--keys",
                    "12,5{snap}{Enter}{click sbt6}{Enter}0,75{Enter}{click btnSim}"},
                   RunLimit, display());
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_EQ(r.err.find("headless"), std::string::npos) << "a display was there: " << r.err;
    const std::vector<SavedRate> rates = ReadRateFile(folder.rateFile());
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_DOUBLE_EQ(rates[0].rate, 12.5);
    EXPECT_DOUBLE_EQ(rates[1].rate, 6);
    EXPECT_DOUBLE_EQ(rates[2].rate, 0.75);
    EXPECT_TRUE(FileExistsAt(snaps + "/snap-001-1-frmOutrasMoedas.png"));
}
