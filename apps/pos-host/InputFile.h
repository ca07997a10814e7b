#pragma once
// A regular disk file opened for reading, closed on every way out: what --packet reads. Anything
// else (a FIFO, a pipe, a device, a folder) is refused when it is opened, before a read could
// wait for a writer that never comes or run on without end. One variant per platform
// (InputFilePosix.cpp, InputFileWin32.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace poshost {

class InputFile {
public:
    // `utf8Name` as the command line gave it. EUsageError naming the file when it cannot be
    // opened or is not a regular disk file.
    explicit InputFile(const std::string& utf8Name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size when it was opened; the file may grow meanwhile.
    std::int64_t Size() const { return m_size; }
    // Up to `size` bytes into `into`; 0 at the end. EUsageError naming the file on a failure.
    std::size_t Read(char* into, std::size_t size);

private:
    std::string m_name;
    std::intptr_t m_handle = -1;  // a descriptor, or a HANDLE
    std::int64_t m_size = 0;
};

}  // namespace poshost
