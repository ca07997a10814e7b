// The UI library on a real X server (a private Xvfb): the modal form maps centred with its
// rounded shape, a click outside the shape does not reach it, xdotool's keys arrive as the right
// key and character events, and the screen cursor changes the pointer over the window.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>

#include "platform/backends/x11/X11WindowSystem.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TShape.h"
#include "platform/winapi/WindowSystem.h"
#include "tests/platform/vcl/X11Probe.h"
#include "tests/support/XvfbServer.h"

namespace {

// xdotool against the test's server; true when it ran and succeeded.
bool Xdotool(const std::string& display, std::vector<std::string> args) {
    std::vector<std::string> env{"DISPLAY=" + display};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool XdotoolInstalled() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, colon - start) + "/xdotool";
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

template <class Condition>
bool PumpFor(std::chrono::milliseconds limit, Condition condition) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Application->ProcessMessages();
        WaitMessage(10);
    }
    return true;
}

TEST(X11, AModalFormShowsCentredTakesKeysAndClicksInsideItsShapeAndShowsTheBusyCursor) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (!XdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
    XvfbServer server(1024, 768);
    UseWindowSystem("x11:" + server.display());
    auto* system = dynamic_cast<X11WindowSystem*>(&CurrentWindowSystem());
    ASSERT_NE(system, nullptr);
    X11Probe probe(server.display());
    ASSERT_TRUE(probe.connected());

    {
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetPosition(poScreenCenter);
        form.SetBounds(0, 0, 514, 339);
        form.SetKeyPreview(true);
        auto* face = new TShape(&form);
        face->SetParent(&form);
        face->SetBounds(0, 0, 514, 339);
        int clicks = 0;
        face->OnClick = [&](TObject*) { ++clicks; };
        std::vector<std::string> keys;
        form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
            keys.push_back("down " + std::to_string(key));
        };
        form.OnKeyPress = [&](TObject*, char& key) {
            keys.push_back("press " + std::to_string(int(key)));
        };
        SetWindowRgn(form.Handle(), CreateRoundRectRgn(0, 0, 514, 339, 40, 40), TRUE);

        const int x0 = (1024 - 514) / 2, y0 = (768 - 339) / 2;
        int mappedX = -1, mappedY = -1;
        bool keysArrived = false, cornerIgnored = false, centreClicked = false,
             cursorChanged = false;
        std::vector<std::string> keysSeen;
        form.OnActivate = [&](TObject*) {
            // The window reaches the screen, with the focus, at its first paint: the first time
            // the loop runs dry after the activation.
            Application->ProcessMessages();
            std::tie(mappedX, mappedY) = probe.origin(system->nativeWindow(form.Handle()));

            Xdotool(server.display(), {"key", "--clearmodifiers", "BackSpace", "7"});
            keysArrived = PumpFor(std::chrono::seconds(10), [&] { return keys.size() >= 4; });
            keysSeen = keys;

            Xdotool(server.display(),
                    {"mousemove", std::to_string(x0 + 2), std::to_string(y0 + 2), "click", "1"});
            PumpFor(std::chrono::milliseconds(500), [] { return false; });
            cornerIgnored = clicks == 0;
            Xdotool(server.display(), {"mousemove", std::to_string(x0 + 257),
                                       std::to_string(y0 + 170), "click", "1"});
            centreClicked = PumpFor(std::chrono::seconds(10), [&] { return clicks == 1; });

            // The probe reads the cursor over its own connection: the server may not have
            // handled our change yet, so wait for it to show rather than read once.
            const auto arrow = probe.cursorImage();
            Screen->SetCursor(crHourGlass);
            auto watch = arrow;
            PumpFor(std::chrono::seconds(5), [&] {
                watch = probe.cursorImage();
                return !watch.empty() && watch != arrow;
            });
            Screen->SetCursor(crDefault);
            const bool back =
                PumpFor(std::chrono::seconds(5), [&] { return probe.cursorImage() == arrow; });
            cursorChanged = !arrow.empty() && !watch.empty() && arrow != watch && back;
            form.Close();
        };
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_EQ(mappedX, x0);
        EXPECT_EQ(mappedY, y0);
        EXPECT_TRUE(keysArrived);
        EXPECT_EQ(keysSeen, (std::vector<std::string>{"down 8", "press 8", "down 55", "press 55"}));
        EXPECT_TRUE(cornerIgnored) << "a click outside the rounded shape does not reach the window";
        EXPECT_TRUE(centreClicked);
        EXPECT_TRUE(cursorChanged);
    }
    // The connection goes before the server does: a server that vanishes under a live connection
    // ends the process.
    SetWindowSystem(nullptr);
}

}  // namespace
