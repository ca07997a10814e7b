// pos-host on a real X server: Xvfb started for the test, xdotool typing and clicking as a
// person would, at the screen positions the capture window's layout gives, down to the rate
// file. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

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
    // The server goes away at once, as when it crashes.
    void killServer() {
        kill(m_server->pid(), SIGKILL);
        waitpid(m_server->pid(), nullptr, 0);
    }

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

TEST_F(X11Typing, KeysTypedAheadOfTheZeroNoticeAreDroppedNotGivenToTheNextCurrency) {
    const auto capture = StartCapture({"--locale", "pt_BR.UTF-8", "--trace"});
    if (!capture->ready()) return;
    capture->TypeAheadOfTheZeroNotice();
    if (HasFailure()) return;

    const ChildResult r = capture->host().wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(ReadRateFile(folder.rateFile()), SampleStoreRates(6.25, 7, 8));
    EXPECT_EQ(TraceLines(r.err, "Mensagem").size(), 2u) << r.err;  // one notice, one question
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

// A display that goes away once the rates are in place does not undo the save: the run ends as
// saved, with its table, and says what happened. The listing is longer than the pipe that
// holds pos-host's output, which nobody reads until the server is gone: so pos-host is past the
// save and not yet done with its windows when the server dies.
TEST_F(X11Capture, ADisplayLostAfterTheSaveEndsTheRunAsSaved) {
    constexpr int currencies = 60;
    std::string packet = "[";
    std::string keys;
    for (int i = 0; i < currencies; ++i) {
        packet += std::string(i ? "," : "") + R"({"CDTIPORECE": ")" + std::to_string(100 + i) +
                  R"(", "NMTIPORECE": "MOEDA DE NOME LONGO QUE ENCHE A LISTA )" +
                  std::to_string(i) + R"(", "IDTIPORECE": "6"})";
        keys += "1{Enter}";
    }
    WriteFile(folder.file("many.json"), packet + "]");
    Launch launch = NativeLaunch(
        folder, {"--locale", "C", "--packet", folder.file("many.json"), "--keys", keys + "{Enter}"},
        display());
    launch.options.stdoutTo = ChildProcess::Options::Stdout::Held;
    ChildProcess host(launch.argv, launch.options);
    const auto deadline = std::chrono::steady_clock::now() + RunLimit;
    while (!FileExistsAt(folder.rateFile()) && host.running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(FileExistsAt(folder.rateFile())) << host.errSoFar();
    killServer();

    const ChildResult r = host.wait(RunLimit);
    EXPECT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_NE(r.err.find("perdida depois que as cotações foram gravadas"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("QUE ENCHE A LISTA 0 "), std::string::npos) << r.out;
    EXPECT_EQ(ReadRateFile(folder.rateFile()).size(), static_cast<std::size_t>(currencies));
}

// A display named before its server accepts connections (a terminal whose X server is still
// starting) is waited for a short while: the capture shows on it.
TEST(X11Start, ADisplayWhoseServerIsStillStartingIsWaitedFor) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    // A display number that no server holds; Xvfb replaces a lock left by one that was killed.
    int number = 300;
    for (; number < 400; ++number) {
        std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
        long pid = 0;
        if (!lock || !(lock >> pid) || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            break;
    }
    const std::string display = ":" + std::to_string(number);
    ChildProcess::Options quiet;
    ChildProcess server({"/bin/sh", "-c",
                         "sleep 0.5; exec Xvfb " + display + " -nolisten tcp -noreset -screen 0 " +
                             std::to_string(CaptureOnScreen::ScreenWidth) + "x" +
                             std::to_string(CaptureOnScreen::ScreenHeight) + "x24"},
                        quiet);
    RuntimeFolder folder;
    const ChildResult r = RunPosHost(
        folder, {"--locale", "C", "--keys", "1{Enter}2{Enter}3{Enter}{Enter}"}, RunLimit, display);
    kill(server.pid(), SIGTERM);
    EXPECT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_EQ(r.err.find("headless"), std::string::npos) << r.err;
    EXPECT_TRUE(FileExistsAt(folder.rateFile()));
}
