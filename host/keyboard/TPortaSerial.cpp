/*
 * Drives a serial display through a termios descriptor. Opening closes any earlier port, checks
 * the speed, configures the line and only then keeps the descriptor, so a failed open throws and
 * leaves the object closed. Writing loops until the bytes are all taken, waiting for room when the
 * line is full, and answers a failure with false, not an exception.
 */
#include "host/keyboard/TPortaSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/TecladoTextos.h"
#include "platform/rtl/SysUtils.h"

namespace hostkeyboard::detail {
namespace {

// B0 marks a speed outside the table; the validity check relies on it.
speed_t constanteDe(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

AnsiString causa() {
    return std::strerror(errno);
}

}  // namespace

bool TPortaSerial::VelocidadeValida(int baud) noexcept {
    return constanteDe(baud) != B0;
}

void TPortaSerial::Abre(const AnsiString& caminho, int baud) {
    Fecha();
    if (!VelocidadeValida(baud))
        throw ETecladoError(FormatText(textos::VelocidadeInvalida, {IntToStr(baud)}));
    // O_NONBLOCK: the open must not wait for a carrier, and the writes must not block (see
    // Escreve). O_NOCTTY: the display must never become the host's controlling terminal.
    const int fd = ::open(AnsiToUtf8(caminho).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ETecladoError(FormatText(textos::PortaNaoAbre, {caminho, causa()}));

    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        // Taken before close, which may overwrite errno.
        const AnsiString c = causa();
        ::close(fd);
        throw ETecladoError(FormatText(textos::NaoETerminal, {caminho, c}));
    }
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a display that raises no carrier can still be
    // written to.
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, constanteDe(baud));
    ::cfsetospeed(&t, constanteDe(baud));
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const AnsiString c = causa();
        ::close(fd);
        throw ETecladoError(FormatText(textos::PortaNaoConfigura, {caminho, c}));
    }
    m_fd = fd;
}

bool TPortaSerial::Aberta() const noexcept {
    return m_fd >= 0;
}

void TPortaSerial::Fecha() noexcept {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// False can follow a partial write: the bytes already taken are not called back.
bool TPortaSerial::Escreve(const AnsiString& bytes) noexcept {
    if (m_fd < 0) return false;
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(m_fd, p, resta);
        if (n > 0) {
            p += n;
            resta -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{m_fd, POLLOUT, 0};
            int r;
            do {
                // The limit covers one wait, not the whole write: each time the line takes bytes
                // and fills again a new wait begins, and an interrupted wait starts over in full.
                r = ::poll(&pfd, 1, TempoLimiteMs);
            } while (r < 0 && errno == EINTR);
            // A hang-up or error ends the write even if the port also reports room.
            if (r > 0 && (pfd.revents & POLLOUT) && !(pfd.revents & (POLLERR | POLLHUP))) continue;
        }
        return false;
    }
    return true;
}

}  // namespace hostkeyboard::detail
