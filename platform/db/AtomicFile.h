#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// Read refuses, before reading a byte, what is not a regular file (a FIFO, a device, a folder:
// opened without blocking, so a FIFO nobody writes cannot hang the caller) and a file larger
// than its limit; a file that grows past the limit while it is read is refused as well.
//
// Replace, step by step:
//   1. Symbolic links are followed to the file they name: the link stays a link and its target
//      gets the new contents, replaced in the target's own folder (a rename cannot cross
//      folders atomically). A dangling link gets its target created.
//   2. The folder is locked: an exclusive flock on the folder itself, held to the end of the
//      save. Saves into one folder, from this process or any other, one machine or several
//      containers on it, go one at a time; a save waits up to LockWaitSeconds for the one before
//      it (running the thread's wait hook meanwhile: see SetWaitHook) and is then refused. A
//      whole file is written each time, so the last save to finish wins whole: no mixture, no
//      table lost in the middle. A file system that has no such lock for a folder (ENOLCK,
//      EOPNOTSUPP and the like, on some network file systems) does not stop the save: it goes on
//      unserialized and step 4 is skipped, since a temporary there may be another machine's save
//      under way.
//   3. Under the lock, before anything is removed or written, the target is judged. A folder, a
//      FIFO, a device or a socket is refused ("não é um arquivo comum"): a rename would put a
//      plain file in place of some program's node. So is a file that the saving user may not
//      write, with the system's "permission denied", as opening it for writing would be refused:
//      the folder would allow the rename, but the file is write-protected on purpose. "May not
//      write" is the system's own judgement with the effective ids (faccessat, AT_EACCESS), so
//      root, who may write a file of mode 0444, replaces it.
//   4. Under the lock, every "<name>.tmp-..." beside the target is a leftover of a save that
//      died (the lock dies with its holder), and is removed before the new file is written: a
//      full disk cannot be kept full by the leftovers of earlier failures.
//   5. A temporary file "<name>.tmp-<pid>-<random>" is created exclusively, written whole,
//      given the replaced file's owner, group and mode (as far as the process may: see below),
//      flushed with fsync, and renamed over the target.
//   6. The folder is flushed, which makes the rename itself survive a power cut.
// A failure in steps 1 to 5 removes the temporary file and leaves the target as it was; the
// EInOutError names the file and the system's reason.
//
// Step 6 comes after the rename: when it fails, the new contents are already in place, so
// Replace does not throw (saying "not saved" would be false). It returns the outcome with
// Durable false and a warning text, and hands the same to the observer; with no observer the
// warning goes to stderr. File systems that cannot flush a folder at all (EINVAL) count as
// durable, as every other program on them must.
//
// Owner and group: kept when the process may set them (root, or the file's owner keeping a group
// the user belongs to). Otherwise the new file belongs to the user that saves it, with that
// user's group, and keeps the mode: a file shared through its group loses those readers.
//
// Paths are 1252 texts, as the system keeps them; they are converted to UTF-8 for the system.
//
// On Windows (AtomicFileWin32.cpp) the same guarantees rest on other calls: the lock is a named
// mutex of the folder, taken over when its holder dies; the temporary is flushed with
// FlushFileBuffers and moved by handle with POSIX semantics where the system has it, else with
// MoveFileExW; the flush after the move is the file's under its new name, with the same warning
// when it fails; a create, move or flush that another program's open handle refuses (a scanner, an
// indexer) is tried again for about two seconds per save; links are not followed; owner and mode
// are the folder's (its ACL), as for any new file; a device name (NUL, COM1) is refused as not a
// file, and a file with the read-only attribute with "access denied", the error Windows's own
// move gives it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace db {

class AtomicFile {
public:
    // Files larger than this are refused by Read: the largest table of this system (a packet of
    // 100,000 payment types) is a few megabytes.
    static constexpr std::size_t MaxFileSize = std::size_t(64) << 20;
    static constexpr int LockWaitSeconds = 10;

    static std::vector<std::uint8_t> Read(const AnsiString& fileName,
                                          std::size_t limit = MaxFileSize);

    struct Outcome {
        AnsiString fileName;  // as the caller named it
        std::string target;   // the file replaced, links followed, as the system names it (UTF-8)
        bool durable = true;  // false: in place, but the folder's flush failed
        AnsiString warning;   // why not durable; empty when durable
    };
    static Outcome Replace(const AnsiString& fileName, const std::uint8_t* data, std::size_t size);

    // Told of every replace that put its contents in place, with the bytes written: a host that
    // shows what it saved shows these, not what the file holds by the time it reads it again.
    // Runs on the saving thread, inside Replace, after the folder's lock is released.
    using Observer =
        std::function<void(const Outcome&, const std::uint8_t* data, std::size_t size)>;
    // Installs the observer (an empty one removes it) and returns the one it replaces.
    static Observer SetObserver(Observer observer);

    // Called again and again, every few milliseconds, while a save of the thread that installed
    // it waits for its folder's lock (up to LockWaitSeconds), and never when the lock is free at
    // once: a program with windows keeps them painted there. Hazards: it runs inside Replace,
    // with the save's folder not yet locked by it; a save from inside it would wait for itself
    // until refused; an error it throws ends the save, which writes nothing.
    using WaitHook = std::function<void()>;
    // Installs the hook for the calling thread's saves (an empty one removes it) and returns the
    // one it replaces.
    static WaitHook SetWaitHook(WaitHook hook);

    // The system calls Replace makes, replaceable so that tests can make each one fail.
#ifdef _WIN32
    // Windows: a file is a HANDLE (nullptr when not created); false is a failure whose reason is
    // in GetLastError. create is CreateFileW(CREATE_NEW); move renames by handle with POSIX
    // semantics, else MoveFileExW(REPLACE_EXISTING | WRITE_THROUGH); flushByName opens the
    // file by name and flushes it (the target, after the move).
    struct Calls {
        void* (*create)(const wchar_t* path);
        bool (*write)(void* file, const void* data, std::uint32_t size, std::uint32_t* written);
        bool (*flush)(void* file);
        bool (*close)(void* file);
        bool (*move)(const wchar_t* from, const wchar_t* to);
        bool (*remove)(const wchar_t* path);
        bool (*flushByName)(const wchar_t* path);
    };
#else
    struct Calls {
        int (*open)(const char* path, int flags, unsigned mode);
        long (*write)(int fd, const void* data, std::size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*unlink)(const char* path);
        int (*flock)(int fd, int operation);
    };
#endif
    static const Calls& SystemCalls() noexcept;
    // Tests only: nullptr restores the system's calls.
    static void SetCallsForTesting(const Calls* calls) noexcept;
};

}  // namespace db
