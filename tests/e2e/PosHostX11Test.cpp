// pos-host on a real X server: Xvfb started for the test, xdotool typing and clicking as a
// person would, at the screen positions the capture window's layout gives, down to the rate
// file. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "platform/rtl/DateUtils.h"
#include "tests/e2e/PosHostFixture.h"
#include "tests/support/XvfbServer.h"

using namespace e2e;

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
// The capture window's client area and the keypad's cells, from its layout.
constexpr int FormWidth = 514;
constexpr int FormHeight = 339;
constexpr int ButtonWidth = 70;
constexpr int ButtonHeight = 46;

std::string FindProgram(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

class X11Session {
public:
    explicit X11Session(const std::string& display) : m_display(display) {}

    ChildResult run(const std::string& program, std::vector<std::string> args) const {
        args.insert(args.begin(), FindProgram(program));
        ChildProcess::Options o;
        o.env["DISPLAY"] = m_display;
        return ChildProcess::Run(std::move(args), std::move(o), std::chrono::seconds(20));
    }
    void xdo(std::vector<std::string> args) const {
        const ChildResult r = run("xdotool", std::move(args));
        ASSERT_EQ(r.exitStatus, 0) << r.describe();
    }
    // Left click at a screen position.
    void click(int x, int y) const {
        xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        xdo({"click", "1"});
    }
    // The size of the window that holds the input focus, "WxH", or "" when none.
    std::string focusedSize() const {
        const ChildResult r = run("xdotool", {"getwindowfocus", "getwindowgeometry"});
        std::smatch m;
        static const std::regex geometry(R"(Geometry: (\d+x\d+))");
        if (r.exitStatus == 0 && std::regex_search(r.out, m, geometry)) return m[1];
        return {};
    }
    // Waits until a top-level window of that size is mapped; false after the limit.
    bool waitForMappedWindow(const std::string& size, std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const ChildResult r = run("xwininfo", {"-root", "-tree"});
            if (r.out.find(size + "+") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits until the focus is on a window whose size is not `size` (a dialog over it).
    bool waitForFocusAwayFrom(const std::string& size, std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string now = focusedSize();
            if (!now.empty() && now != size) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    std::string m_display;
};

// One private X server per test, and a runtime folder to run pos-host from.
class X11Capture : public testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        m_server = std::make_unique<XvfbServer>(ScreenWidth, ScreenHeight);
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
        if (FindProgram("xdotool").empty() || FindProgram("xwininfo").empty())
            GTEST_SKIP() << "xdotool or xwininfo is not installed";
        X11Capture::SetUp();
        if (!IsSkipped()) m_x = std::make_unique<X11Session>(display());
    }
    const X11Session& x() const { return *m_x; }

    // pos-host started with `args` and its capture window shown and holding the focus, past the
    // list build: a key handled before the first prompt awaits input would be ignored.
    std::unique_ptr<ChildProcess> StartCapture(const std::vector<std::string>& args) {
        ChildProcess::Options o = PosHostEnvironment(display());
        o.workDir = folder.path();
        std::vector<std::string> command = {folder.posHost()};
        command.insert(command.end(), args.begin(), args.end());
        auto host = std::make_unique<ChildProcess>(std::move(command), o);
        EXPECT_TRUE(x().waitForMappedWindow(FormSize, std::chrono::seconds(30)))
            << "no capture window on " << display() << "\n"
            << host->errSoFar();
        const auto focusDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (x().focusedSize() != FormSize && std::chrono::steady_clock::now() < focusDeadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(x().focusedSize(), FormSize) << host->errSoFar();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return host;
    }

    inline static const std::string FormSize =
        std::to_string(FormWidth) + "x" + std::to_string(FormHeight);

private:
    std::unique_ptr<X11Session> m_x;
};

}  // namespace

TEST_F(X11Typing, TypedAndClickedOnTheKeypadDownToTheSavedFile) {
    const std::unique_ptr<ChildProcess> host = StartCapture({"--locale", "pt_BR.UTF-8", "--trace"});
    if (HasFailure()) return;

    // Centred on the screen; a keypad button's centre from its cell.
    const int left = (ScreenWidth - FormWidth) / 2;
    const int top = (ScreenHeight - FormHeight) / 2;
    auto button = [&](int cellLeft, int cellTop) {
        x().click(left + cellLeft + ButtonWidth / 2, top + cellTop + ButtonHeight / 2);
    };

    // 012 PESO ARGENTINO: "1" and "2" on the keypad, the rest on the keyboard.
    button(283, 81);  // sbt1
    button(358, 81);  // sbt2
    x().xdo({"type", "--delay", "30", ",5"});
    x().xdo({"key", "Return"});
    // 011 EURO: all on the keyboard.
    x().xdo({"type", "--delay", "30", "6,25"});
    x().xdo({"key", "Return"});
    // 010 DOLAR AMERICANO: typed, confirmed with the keypad's Enter button.
    x().xdo({"type", "--delay", "30", "0,75"});
    x().click(left + 396 + 108 / 2, top + 281 + ButtonHeight / 2);  // sbtEnter

    // The question takes the focus; Enter presses its default button, "Sim".
    ASSERT_TRUE(x().waitForFocusAwayFrom(FormSize, std::chrono::seconds(20))) << host->errSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    x().xdo({"key", "Return"});

    const ChildResult r = host->wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    const std::vector<SavedRate> rates = ReadRateFile(folder.rateFile());
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0].code, "012");
    EXPECT_DOUBLE_EQ(rates[0].rate, 12.5);
    EXPECT_EQ(rates[1].code, "011");
    EXPECT_DOUBLE_EQ(rates[1].rate, 6.25);
    EXPECT_EQ(rates[2].code, "010");
    EXPECT_DOUBLE_EQ(rates[2].rate, 0.75);
    for (const SavedRate& rate : rates) EXPECT_DOUBLE_EQ(rate.date, Date());
    EXPECT_NE(r.out.find("PESO ARGENTINO"), std::string::npos) << r.out;
}

TEST_F(X11Typing, KeysTypedFasterThanTheScreenChangesLandOnTheirCurrencies) {
    const std::unique_ptr<ChildProcess> host = StartCapture({"--locale", "pt_BR.UTF-8"});
    if (HasFailure()) return;

    // Three values and the answer to the question, all at once, as a keyboard wedge sends them:
    // the keys behind each Enter wait for the next prompt, and the last Enter reaches the
    // question, which comes up after it was typed.
    x().xdo({"key", "--delay", "0", "1", "2", "comma", "5", "Return", "6", "comma", "2", "5",
             "Return", "0", "comma", "7", "5", "Return", "Return"});

    const ChildResult r = host->wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    const std::vector<SavedRate> rates = ReadRateFile(folder.rateFile());
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_DOUBLE_EQ(rates[0].rate, 12.5);
    EXPECT_DOUBLE_EQ(rates[1].rate, 6.25);
    EXPECT_DOUBLE_EQ(rates[2].rate, 0.75);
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
