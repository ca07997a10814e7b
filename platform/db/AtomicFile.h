#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// Replace writes a temporary file in the target's directory ("<name>.tmp-<pid>-<random>",
// created exclusively), writes it whole, flushes it with fsync, renames it over the target and
// flushes the directory. On any failure the temporary file is removed and the target is left as
// it was; the EInOutError names the file and the system's reason. Temporary files left by a
// process that no longer runs (a crash in the middle of a save) are removed after a save.
//
// Paths are 1252 texts, as the system keeps them; they are converted to UTF-8 for the system.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace db {

class AtomicFile {
public:
    static std::vector<std::uint8_t> Read(const AnsiString& fileName);
    static void Replace(const AnsiString& fileName, const std::uint8_t* data, std::size_t size);

    // Files larger than this are refused by Read: no table of this system comes near it.
    static constexpr std::size_t MaxFileSize = std::size_t(1) << 30;

    // The system calls Replace makes, replaceable so that tests can make each one fail.
    struct Calls {
        int (*open)(const char* path, int flags, unsigned mode);
        long (*write)(int fd, const void* data, std::size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*unlink)(const char* path);
    };
    static const Calls& SystemCalls() noexcept;
    // Tests only: nullptr restores the system's calls.
    static void SetCallsForTesting(const Calls* calls) noexcept;
};

}  // namespace db
