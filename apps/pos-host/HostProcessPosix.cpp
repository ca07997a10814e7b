/*
 * Does the host's process-level work with direct POSIX calls, and leaves the loss of the display
 * to the X11 window system's handler.
 */
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "apps/pos-host/HostProcess.h"
#include "platform/backends/x11/X11WindowSystem.h"

namespace poshost {

void PrepareHostProcess() {
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<std::string> WriteStdout(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        // Interrupted by a signal before any byte went out: the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::string(std::strerror(errno));
        // Taken as an I/O error, since retrying a write that makes no progress could loop forever.
        if (n == 0) return std::string(std::strerror(EIO));
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

void WriteStderrNow(std::string_view line) {
    // One attempt only: a short or failed write is ignored.
    ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    (void)written;
}

void EndProcessNow(int status) {
    _exit(status);
}

void OnDisplayLost(int (*status)()) {
    X11WindowSystem::SetConnectionLostHandler(status);
}

std::string ProgramFolderUtf8() {
    std::error_code ec;
    // If the link cannot be read the path is empty, and so is the result; nothing is thrown.
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

}  // namespace poshost
