/*
 * Opens a packet file by descriptor, checks on that same descriptor that it is a regular file, and
 * then serves reads until the destructor closes it. Failures leave as EUsageError with the file
 * name in the text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/InputFile.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {
namespace {

[[noreturn]] void Fail(const char* templ, std::initializer_list<std::string> args) {
    throw EUsageError::FromUtf8(FormatUtf8(templ, args));
}

}  // namespace

InputFile::InputFile(const std::string& utf8Name) : m_name(utf8Name) {
    // Not blocking: opening a FIFO for reading would wait for a writer before fstat could say
    // what it is.
    const int fd = open(utf8Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(texts::CannotRead, {m_name, std::strerror(errno)});
    m_handle = fd;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno. A constructor that throws runs no
        // destructor, so each failure after open closes the descriptor itself.
        const int error = errno;
        close(fd);
        Fail(texts::CannotRead, {m_name, std::strerror(error)});
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        Fail(texts::PacketNotAFile, {m_name});
    }
    m_size = st.st_size;
}

InputFile::~InputFile() {
    close(static_cast<int>(m_handle));
}

std::size_t InputFile::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = read(static_cast<int>(m_handle), into, size);
        // May be fewer bytes than asked for; callers read on until 0.
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Fail(texts::CannotRead, {m_name, std::strerror(errno)});
    }
}

}  // namespace poshost
