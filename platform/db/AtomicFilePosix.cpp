// AtomicFile's steps on POSIX: open, write, fsync, rename, and a flock on the folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/db/AtomicFile.h"
#include "platform/db/AtomicFileParts.h"
#include "platform/db/DbTexts.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EInOutError.h"
#include "platform/rtl/SysUtils.h"

namespace db {

namespace {

int sysOpen(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long sysWrite(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}
int sysFsync(int fd) {
    return ::fsync(fd);
}
int sysClose(int fd) {
    return ::close(fd);
}
int sysRename(const char* from, const char* to) {
    return ::rename(from, to);
}
int sysUnlink(const char* path) {
    return ::unlink(path);
}
int sysFlock(int fd, int operation) {
    return ::flock(fd, operation);
}

const AtomicFile::Calls systemCalls{sysOpen,   sysWrite,  sysFsync, sysClose,
                                    sysRename, sysUnlink, sysFlock};

std::string systemPath(const AnsiString& fileName, bool writing) {
    try {
        return AnsiToUtf8(fileName);
    } catch (const EConvertError&) {
        detail::ThrowBadFileName(fileName, writing);
    }
}

// Every "<base>.tmp-..." in the folder: under the folder's lock, all of them are leftovers.
void removeLeftovers(const std::string& dir, const std::string& base,
                     const AtomicFile::Calls& calls) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + ".tmp-";
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : found) calls.unlink((dir + "/" + name).c_str());
}

// The file a path names once its symbolic links are followed; the path itself when it is no
// link (or names nothing yet). Throws with ELOOP past 40 links, as the system would.
std::string followLinks(std::string path, const std::function<void(int)>& fail) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) fail(errno);
        if (static_cast<std::size_t>(n) >= target.size()) continue;  // changed meanwhile: again
        const std::string next(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = next.front() == '/' || slash == std::string::npos ? next
                                                                 : path.substr(0, slash + 1) + next;
    }
    fail(ELOOP);
    return path;
}

// An exclusive flock on a folder, waited for with a limit, released when destroyed. A file
// system without such locks (some network file systems refuse them on a folder) gives a folder
// that is not held: the save goes on, as it would have without the lock, and Held says so.
class FolderLock {
public:
    FolderLock(const std::string& dir, const AtomicFile::Calls& calls,
               const std::function<void(int)>& fail, const std::function<void()>& busy) {
        m_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) fail(errno);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(AtomicFile::LockWaitSeconds);
        while (calls.flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (error != EWOULDBLOCK) {
                m_held = false;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                Release();
                busy();
            }
            try {
                detail::WhileWaiting();
            } catch (...) {
                Release();  // a constructor that throws runs no destructor
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    int fd() const noexcept { return m_fd; }
    bool Held() const noexcept { return m_held; }
    void Release() noexcept {
        if (m_fd >= 0) ::close(m_fd);  // closing the only descriptor releases the flock
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_held = true;
};

}  // namespace

const AtomicFile::Calls& AtomicFile::SystemCalls() noexcept {
    return systemCalls;
}

std::vector<std::uint8_t> AtomicFile::Read(const AnsiString& fileName, std::size_t limit) {
    const std::string path = systemPath(fileName, false);
    // Without blocking: opening a FIFO that nobody writes would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw EInOutError(
            FormatText(texts::CannotReadFile, {fileName, detail::SystemReason(errno)}));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EInOutError(
            FormatText(texts::CannotReadFile, {fileName, detail::SystemReason(errno)}));
    if (!S_ISREG(st.st_mode)) detail::ThrowNotARegularFile(fileName, false);
    if (static_cast<std::uint64_t>(st.st_size) > limit) detail::ThrowTooLarge(fileName, limit);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        throw EInOutError(
            FormatText(texts::CannotReadFile, {fileName, detail::SystemReason(ENOMEM)}));
    }
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // The size fstat gave is read: one more byte tells whether the file grew meanwhile.
            std::uint8_t probe = 0;
            const ssize_t n = ::read(fd, &probe, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                throw EInOutError(
                    FormatText(texts::CannotReadFile, {fileName, detail::SystemReason(errno)}));
            if (n == 0) break;
            if (bytes.size() >= limit) detail::ThrowTooLarge(fileName, limit);
            bytes.push_back(probe);
            ++have;
            bytes.resize(std::min(limit, bytes.size() + 65536));
            continue;
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError(
                FormatText(texts::CannotReadFile, {fileName, detail::SystemReason(errno)}));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

AtomicFile::Outcome AtomicFile::Replace(const AnsiString& fileName, const std::uint8_t* data,
                                        std::size_t size) {
    const Calls& calls = detail::ActiveCalls();
    const auto fail = [&](int error) {
        throw EInOutError(
            FormatText(texts::CannotWriteFile, {fileName, detail::SystemReason(error)}));
    };
    const std::string path = followLinks(systemPath(fileName, true), fail);
    const std::size_t slash = path.rfind('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) fail(EISDIR);

    FolderLock folder(dir, calls, fail, [&] { detail::ThrowFolderBusy(fileName); });

    // A replaced file keeps its owner, group and permissions; a new one gets 0644 less the umask.
    unsigned mode = 0644;
    struct stat st {};
    const bool replacing = ::stat(path.c_str(), &st) == 0;
    if (replacing) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        // A FIFO, a device or a socket (or a link to one) is some program's node, not a table:
        // the rename would put a plain file in its place, a device's among them when root saves.
        if (!S_ISREG(st.st_mode)) detail::ThrowNotARegularFile(fileName, true);
        // The folder would let the rename through, but a file that the saving user may not write
        // is write-protected on purpose: refused as opening it for writing would be. The
        // effective ids decide, as they do for open: root (and a process allowed to override
        // permissions) may write a file of mode 0444, and so replaces it.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);
        mode = st.st_mode & 07777;
    }
    // Without the lock a temporary may be another machine's save under way: leave them all.
    if (folder.Held()) removeLeftovers(dir, base, calls);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                    base + detail::TemporarySuffix(static_cast<unsigned long>(::getpid()));
        fd = calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) fail(errno);
    }
    // From here every failure removes the temporary file; the target has not been touched.
    const auto abandon = [&](int error, bool closeFirst) {
        if (closeFirst) calls.close(fd);
        calls.unlink(temporary.c_str());
        fail(error);
    };
    if (replacing) {
        // Owner and group where the process may; the group alone where only that is allowed
        // (the owner keeping a group of theirs); else the saver's own. Then the mode: a change
        // of owner clears the set-id bits.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) abandon(errno, true);
    }
    std::size_t done = 0;
    while (done < size) {
        const long n = calls.write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno, true);
        }
        if (n == 0) abandon(ENOSPC, true);  // no progress: the device takes nothing more
        done += static_cast<std::size_t>(n);
    }
    if (calls.fsync(fd) != 0) abandon(errno, true);
    if (calls.close(fd) != 0) abandon(errno, false);
    if (calls.rename(temporary.c_str(), path.c_str()) != 0) abandon(errno, false);

    // The new contents are in place: nothing below may say otherwise. The rename survives a
    // power cut only once the folder is flushed; a folder that cannot be flushed (EINVAL) is the
    // file system's own limit.
    AnsiString warning;
    if (calls.fsync(folder.fd()) != 0 && errno != EINVAL)
        warning = FormatText(texts::NotDurable, {fileName, detail::SystemReason(errno)});
    folder.Release();
    return detail::Placed(fileName, path, warning, data, size);
}

}  // namespace db
