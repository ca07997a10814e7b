// The serial backend against a pseudo-terminal standing in for the customer display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/Teclado.h"
#include "tests/host/keyboard/DisplayEmulator.h"

namespace {

// Each test gets its own pty: the library opens the slave by its path as if it were a serial port,
// and the test reads the master end as the display would. The fixture also keeps a slave
// descriptor of its own, so the line's settings can be read back.
class SerialDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_path = name;
        // Non-blocking, so that a read in drain() with nothing waiting returns instead of hanging
        // the test.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        // The selection belongs to the library, not to the fixture, so it has to be dropped here
        // or it would carry over into the next test.
        SelecionaTeclado("none");
        if (m_master >= 0) close(m_master);
        if (m_slave >= 0) close(m_slave);
    }

    // Everything the library has written so far (the writes are done when the calls return).
    std::string drain() {
        std::string out;
        char buf[512];
        // Ends at the first 50 ms without data, or when the read fails.
        for (;;) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) break;
            const ssize_t n = read(m_master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    void closeMaster() {
        close(m_master);
        // -1 keeps TearDown from closing the same descriptor twice.
        m_master = -1;
    }

    int m_master = -1, m_slave = -1;
    std::string m_path;
};

const std::string kBlank(40, ' ');

// A 40-character row with the text at a 1-based column: at(22, "1") is 21 blanks, the "1" and 18
// blanks. The text must end by column 40, or the row grows longer than the display's.
std::string at(int column, const std::string& text) {
    std::string l = kBlank;
    l.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return l;
}

TEST_F(SerialDisplay, EchoOfAValueShowsOnTheSecondRowAtThePromptsColumn) {
    SelecionaTeclado("serial:" + m_path);
    // With no speed in the setting, 9600 is filled in and reported.
    EXPECT_EQ(TecladoSelecionado(), "serial:" + m_path + ",9600");
    ASSERT_TRUE(Teclado_OK());

    // The capture's refresh: blank the field, then write the value, at row 2, column L + 4.
    ProcTeclGoToXY(2, 22);
    ProcTeclDispStr("          ");
    ProcTeclGoToXY(2, 22);
    ProcTeclDispStr("12,5");
    ProcTeclGoToXY(2, 22);
    // Ten blanks cover columns 22 to 31. Without them, "1" written over "12,5" would still read
    // "12,5".
    ProcTeclDispStr("          ");
    ProcTeclGoToXY(2, 22);
    ProcTeclDispStr("1");

    DisplayEmulator display;
    display.feed(drain());
    EXPECT_EQ(display.resets(), 1);
    // The one reset and the one clear come from selecting the display; moving and writing add
    // none.
    EXPECT_EQ(display.clears(), 1);
    EXPECT_EQ(display.strayControls(), 0);
    EXPECT_EQ(display.line(1), kBlank);
    EXPECT_EQ(display.line(2), at(22, "1"));
    EXPECT_EQ(TecladoConteudo()[0], display.line(1));
    EXPECT_EQ(TecladoConteudo()[1], display.line(2));
}

TEST_F(SerialDisplay, NothingWrapsOrLeaksPastTheDisplaysEdges) {
    SelecionaTeclado("serial:" + m_path + ",19200");
    ProcTeclGoToXY(1, 1);
    ProcTeclDispStr("Cotacao");
    ProcTeclGoToXY(1, 35);
    ProcTeclDispStr("ABCDEFGHIJ");  // columns 35..44: the last four are cut
    ProcTeclDispStr("XYZ");         // the position is now past 40: nothing at all
    ProcTeclGoToXY(2, 0);
    ProcTeclDispStr("-abc");  // column 0 is off the left edge
    ProcTeclGoToXY(3, 1);
    ProcTeclDispStr("row three");  // no such row
    ProcTeclGoToXY(2, 10);
    // The literal is split because a hex escape takes every hex digit that follows: "\x0CB" would
    // be the single byte 0xCB.
    ProcTeclDispStr(
        "A\x0C"
        "B\x1B"
        "C");  // control bytes must not reach the device as commands
    ProcTeclDispStr(nullptr);

    DisplayEmulator display;
    display.feed(drain());
    EXPECT_EQ(display.strayControls(), 0);
    EXPECT_EQ(display.clears(), 1) << "a text cleared the display";
    // Columns 35 to 40 hold six characters, so "ABCDEFGHIJ" ends at F.
    EXPECT_EQ(display.line(1), at(35, "ABCDEF").replace(0, 7, "Cotacao"));
    // The "-" falls on column 0 and is lost, while "abc" lands on columns 1 to 3. Each control
    // byte shows as one blank, so the letters after it keep their columns.
    EXPECT_EQ(display.line(2), at(10, "A B C").replace(0, 3, "abc"));
    EXPECT_EQ(TecladoConteudo()[0], display.line(1));
    EXPECT_EQ(TecladoConteudo()[1], display.line(2));
}

TEST_F(SerialDisplay, PortIsRawEightNOneAtTheGivenSpeed) {
    for (auto [setting, speed] : {std::pair{std::string(",115200"), B115200},
                                  {std::string(""), B9600},
                                  {std::string(", 2400 "), B2400}}) {
        SelecionaTeclado("serial:" + m_path + setting);
        // Terminal settings belong to the line, not to a descriptor, so the fixture's slave shows
        // what the library set through its own.
        termios t{};
        ASSERT_EQ(tcgetattr(m_slave, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed) << setting;
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << setting;
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u) << setting;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << setting;
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << setting;
    }
}

TEST_F(SerialDisplay, AFailedWriteClosesThePortAndSaysSoOnce) {
    SelecionaTeclado("serial:" + m_path);
    ASSERT_TRUE(Teclado_OK());
    // Once the master is closed, writes to the slave side fail.
    closeMaster();  // the display is unplugged
    close(m_slave);
    m_slave = -1;
    testing::internal::CaptureStderr();
    ProcTeclGoToXY(2, 5);
    ProcTeclDispStr("123");
    EXPECT_FALSE(Teclado_OK());
    ProcTeclGoToXY(2, 5);
    ProcTeclDispStr("456");  // nothing is sent any more, and nothing breaks
    EXPECT_FALSE(Teclado_OK());
    const std::string err = testing::internal::GetCapturedStderr();
    // One line, naming the display that was dropped, however many writes follow.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("serial:" + m_path + ",9600"), std::string::npos) << err;
    EXPECT_NE(err.find("desligado"), std::string::npos) << err;
}

TEST_F(SerialDisplay, ABadSettingIsAnErrorThatLeavesNoDisplay) {
    // A file that exists and can be opened but is no terminal, so opening it is not enough to be
    // accepted.
    char regular[] = "/tmp/teclado-naotty-XXXXXX";
    const int fd = mkstemp(regular);
    ASSERT_GE(fd, 0);
    close(fd);
    struct Case {
        std::string setting;
        std::string inMessage;
    };
    const Case cases[] = {
        {"serial:", "caminho"},
        {"serial: ,9600", "caminho"},
        {"serial:" + m_path + ",1234", "1234"},
        {"serial:" + m_path + ",fast", "fast"},
        {"serial:/nonexistent/tty", "/nonexistent/tty"},
        {std::string("serial:") + regular, regular},
        {"teclado", "teclado"},
    };
    for (const auto& c : cases) {
        // Every case starts from a working display, so the checks after the error show that the
        // earlier one was dropped too, not kept as a fallback.
        SelecionaTeclado("serial:" + m_path);
        ASSERT_TRUE(Teclado_OK());
        try {
            SelecionaTeclado(c.setting);
            ADD_FAILURE() << "no error for " << c.setting;
        } catch (const ETecladoError& e) {
            EXPECT_NE(e.Message().find(c.inMessage), std::string::npos) << e.Message();
        }
        EXPECT_FALSE(Teclado_OK()) << c.setting;
        EXPECT_EQ(TecladoSelecionado(), "none") << c.setting;
    }
    unlink(regular);
}

}  // namespace
