// What --packet may read: a regular disk file, read whole under its UTF-8 name, and nothing
// else. Each thing that is not a file is refused when it is opened: read, a pipe would wait for a
// writer and a device would never end (the watchdog would catch such a hang).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/InputFile.h"

namespace {

namespace fs = std::filesystem;
using poshost::InputFile;

std::string Utf8(const fs::path& path) {
    const std::u8string s = path.u8string();
    return {s.begin(), s.end()};
}

fs::path FromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A folder of its own for each test, removed after it.
class InputFileTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("cot-inputfile-") + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

// The message of the EUsageError that `open` throws; "" when it throws none.
std::string RefusalOf(const std::function<void()>& open) {
    try {
        open();
    } catch (const poshost::EUsageError& e) {
        return e.Utf8();
    }
    return {};
}

TEST_F(InputFileTest, ReadsARegularFileWholeUnderItsUtf8Name) {
    // Bytes as they are: a CR, a NUL and a byte that is no UTF-8 come through untouched, and a
    // name outside ASCII reaches the system as the command line gave it (on Windows through the
    // wide-character open, whatever the ANSI code page).
    const std::string content = std::string("[\r\n\0\xff", 5) + std::string(10000, 'x');
    const fs::path path = m_dir / FromUtf8("cotação €.json");
    std::ofstream(path, std::ios::binary) << content;

    InputFile file(Utf8(path));
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(content.size()));
    std::string read;
    char chunk[4096];
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) read.append(chunk, n);
    EXPECT_EQ(read, content);
}

TEST_F(InputFileTest, AMissingFileIsReportedWithTheSystemsReason) {
    const std::string name = Utf8(m_dir / "nada.json");
    const std::string message = RefusalOf([&] { InputFile file(name); });
    EXPECT_NE(message.find(name + ": não foi possível ler o arquivo"), std::string::npos)
        << message;
#ifdef _WIN32
    EXPECT_NE(message.find("(erro 2 do sistema)"), std::string::npos) << message;
#else
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
#endif
}

TEST_F(InputFileTest, WhatIsNoRegularFileIsRefusedWhenOpened) {
    struct Case {
        const char* what;
        std::string path;
    };
#ifdef _WIN32
    // A named pipe with a server that never writes: a read would wait for ever.
    const std::wstring pipeName =
        L"\\\\.\\pipe\\cot-inputfile-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
    const std::string pipe = Utf8(fs::path(pipeName));
    const Case cases[] = {{"a folder", Utf8(m_dir)}, {"a device", "NUL"}, {"a pipe", pipe}};
#else
    // A FIFO without a writer: a blocking open or read would wait for ever.
    const std::string fifo = Utf8(m_dir / "fifo.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {{"a folder", Utf8(m_dir)}, {"a device", "/dev/zero"}, {"a FIFO", fifo}};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = RefusalOf([&] { InputFile file(c.path); });
        EXPECT_EQ(message.find(c.path + ": não é um arquivo comum"), 0u) << message;
    }
#ifdef _WIN32
    CloseHandle(server);
#endif
}

}  // namespace
