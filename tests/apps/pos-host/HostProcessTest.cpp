// pos-host's standard output: all of a long listing reaches the reader, and a reader that has
// gone makes the write fail with the system's reason instead of ending the process (on Linux
// SIGPIPE would end it unless ignored; Windows has no such signal).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <optional>
#include <string>
#include <thread>

#include "apps/pos-host/HostProcess.h"

namespace {

using poshost::WriteStdout;

// Standard output turned to a pipe for the life of the object; the read end is the caller's.
class StdoutPipe {
public:
    StdoutPipe() {
#ifdef _WIN32
        EXPECT_TRUE(CreatePipe(&m_read, &m_write, nullptr, 0));
        m_saved = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_OUTPUT_HANDLE, m_write);
#else
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_read = fds[0];
        m_saved = dup(STDOUT_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
#endif
    }
    ~StdoutPipe() {
        CloseReader();
#ifdef _WIN32
        SetStdHandle(STD_OUTPUT_HANDLE, m_saved);
        CloseHandle(m_write);
#else
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
#endif
    }
    StdoutPipe(const StdoutPipe&) = delete;
    StdoutPipe& operator=(const StdoutPipe&) = delete;

    // Everything until the writer's end is closed (the object's end) or `size` bytes.
    std::string ReadUpTo(std::size_t size) {
        std::string got;
        char chunk[65536];
        while (got.size() < size) {
#ifdef _WIN32
            DWORD n = 0;
            if (!ReadFile(m_read, chunk, sizeof chunk, &n, nullptr) || n == 0) break;
#else
            const ssize_t n = read(m_read, chunk, sizeof chunk);
            if (n <= 0) break;
#endif
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
    void CloseReader() {
#ifdef _WIN32
        if (m_read) CloseHandle(m_read);
        m_read = nullptr;
#else
        if (m_read >= 0) close(m_read);
        m_read = -1;
#endif
    }

private:
#ifdef _WIN32
    HANDLE m_read = nullptr, m_write = nullptr, m_saved = nullptr;
#else
    int m_read = -1, m_saved = -1;
#endif
};

TEST(HostProcess, ALongListingReachesTheReaderWhole) {
    // Far more than a pipe holds: the writes come back short or wait, and none may be lost.
    std::string listing;
    for (int i = 0; listing.size() < (std::size_t{3} << 20); ++i)
        listing += "linha " + std::to_string(i) + "\n";
    StdoutPipe out;
    std::string got;
    std::thread reader([&] { got = out.ReadUpTo(listing.size()); });
    const std::optional<std::string> failure = WriteStdout(listing);
    reader.join();
    EXPECT_FALSE(failure) << *failure;
    EXPECT_TRUE(got == listing) << got.size() << " of " << listing.size() << " bytes";
}

TEST(HostProcess, AReaderThatHasGoneIsReportedNotFatal) {
    poshost::PrepareHostProcess();
    StdoutPipe out;
    out.CloseReader();
    const std::optional<std::string> failure = WriteStdout("Resultado: ...\n");
    ASSERT_TRUE(failure);
#ifdef _WIN32
    // ERROR_NO_DATA (232) on Windows; wine says ERROR_PIPE_NOT_CONNECTED (233).
    EXPECT_TRUE(failure->find("(erro 232 do sistema)") != std::string::npos ||
                failure->find("(erro 233 do sistema)") != std::string::npos)
        << *failure;
#else
    EXPECT_EQ(*failure, "Broken pipe");
#endif
}

}  // namespace
