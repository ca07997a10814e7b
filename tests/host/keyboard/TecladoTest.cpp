// Backend selection, the absent display and the unit's reading of POS_TECLADO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "host/keyboard/HostKeyboardUnit.h"
#include "host/keyboard/Teclado.h"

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

TEST(TecladoUnit, InitialisationReadsPosTecladoAndFinalisationCloses) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);

    setenv("POS_TECLADO", (std::string("serial:") + name + ",38400").c_str(), 1);
    HostKeyboardUnit.Initialization();
    EXPECT_EQ(TecladoSelecionado(), std::string("serial:") + name + ",38400");
    EXPECT_TRUE(Teclado_OK());
    HostKeyboardUnit.Finalization();
    EXPECT_FALSE(Teclado_OK());

    // A bad setting must not stop the host: it is reported and the display is absent.
    setenv("POS_TECLADO", "serial:/nonexistent/tty", 1);
    testing::internal::CaptureStderr();
    HostKeyboardUnit.Initialization();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/nonexistent/tty"), std::string::npos) << err;
    EXPECT_FALSE(Teclado_OK());
    HostKeyboardUnit.Finalization();
    unsetenv("POS_TECLADO");
    close(master);
    close(slave);
}

}  // namespace
