// Backend selection, the absent display and the unit's reading of POS_TECLADO. A serial display
// here is a pty, so the tests that open one are Linux's; on Windows the COM port's setting is
// proven under wine against a pty linked as the prefix's COMn (serial_wine_test.py).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#endif

#include <cstdlib>

#include "host/keyboard/HostKeyboardUnit.h"
#include "host/keyboard/Teclado.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(TecladoNone, IsTheDefaultAndAbsorbsEveryWrite) {
    EXPECT_EQ(TecladoSelecionado(), "none");
    EXPECT_FALSE(Teclado_OK());
    ProcTeclGoToXY(2, 5);
    ProcTeclDispStr("123");
    for (const auto& l : TecladoConteudo()) EXPECT_EQ(l, std::string(40, ' '));

    for (const char* s : {"", "none", "  NONE "}) {
        SelecionaTeclado(s);
        EXPECT_FALSE(Teclado_OK()) << s;
        EXPECT_EQ(TecladoSelecionado(), "none") << s;
    }
}

#ifndef _WIN32
TEST(TecladoSelection, SwitchesTheRoutinesThatCallersReachThroughTheVariables) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);

    bool (*const okBefore)() = Teclado_OK;
    SelecionaTeclado(std::string("serial:") + name);
    EXPECT_NE(Teclado_OK, okBefore);
    EXPECT_TRUE(Teclado_OK());
    ProcTeclGoToXY(1, 1);
    ProcTeclDispStr("Dolar");
    EXPECT_EQ(TecladoConteudo()[0].substr(0, 6), "Dolar ");

    SelecionaTeclado("none");  // closes the port and forgets what was shown
    EXPECT_FALSE(Teclado_OK());
    EXPECT_EQ(TecladoConteudo()[0], std::string(40, ' '));
    close(master);
    close(slave);
}
#endif

// The unit reads the setting that the host's environment gives. On Windows the variable is set
// in the program and read in the library's DLL (one C runtime's environment), and the display is
// the simulated one there: no COM port is linked into this test's prefix.
TEST(TecladoUnit, InitialisationReadsPosTecladoAndFinalisationCloses) {
#ifdef _WIN32
    const std::string setting = "sim";
    const std::string selected = "sim";
#else
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string setting = std::string("serial:") + name + ",38400";
    const std::string selected = std::string("serial:") + name + ",38400";
#endif
    SetTestEnv("POS_TECLADO", setting.c_str());
    HostKeyboardUnit.Initialization();
    EXPECT_EQ(TecladoSelecionado(), selected);
    EXPECT_TRUE(Teclado_OK());
    HostKeyboardUnit.Finalization();
    EXPECT_FALSE(Teclado_OK());
    EXPECT_EQ(TecladoSelecionado(), "none");
    SetTestEnv("POS_TECLADO", nullptr);
#ifndef _WIN32
    close(master);
    close(slave);
#endif
}

// A bad setting must not stop the host: it is reported and the display is absent. On Linux the
// path names no tty; on Windows a path is no COM port's name at all, and COM250 is not there.
TEST(TecladoUnit, ABadSettingIsReportedAndLeavesNoDisplay) {
    const char* const settings[] = {
        "serial:/nonexistent/tty",
#ifdef _WIN32
        "serial:COM250",
#endif
    };
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        SetTestEnv("POS_TECLADO", setting);
        testing::internal::CaptureStderr();
        HostKeyboardUnit.Initialization();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(setting).substr(7)), std::string::npos) << err;
        EXPECT_FALSE(Teclado_OK());
        EXPECT_EQ(TecladoSelecionado(), "none");
        HostKeyboardUnit.Finalization();
    }
    SetTestEnv("POS_TECLADO", nullptr);
}

}  // namespace
