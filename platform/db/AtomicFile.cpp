#include "platform/db/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/DbTexts.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EInOutError.h"

namespace db {

namespace {

int sysOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }
long sysWrite(int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }
int sysFsync(int fd) { return ::fsync(fd); }
int sysClose(int fd) { return ::close(fd); }
int sysRename(const char* from, const char* to) { return ::rename(from, to); }
int sysUnlink(const char* path) { return ::unlink(path); }

const AtomicFile::Calls systemCalls{sysOpen, sysWrite, sysFsync, sysClose, sysRename, sysUnlink};
std::atomic<const AtomicFile::Calls*> activeCalls{&systemCalls};

std::string systemPath(const AnsiString& fileName, bool writing) {
    try {
        return AnsiToUtf8(fileName);
    } catch (const EConvertError&) {
        const AnsiString reason = "nome de arquivo inválido"_ansi;
        throw EInOutError(writing ? texts::CannotWriteFile(fileName, reason) : texts::CannotReadFile(fileName, reason));
    }
}

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char text[48];
    std::snprintf(text, sizeof text, ".tmp-%ld-%08x%04x", static_cast<long>(::getpid()), seed,
                  counter.fetch_add(1) & 0xFFFFu);
    return text;
}

// Removes "<base>.tmp-<pid>-..." files whose process is gone: what a save killed in the middle
// leaves behind. A file of a running process (a save under way) is left alone.
void removeStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + ".tmp-";
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || end == nullptr || *end != '-' || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

}  // namespace

const AtomicFile::Calls& AtomicFile::SystemCalls() noexcept { return systemCalls; }

void AtomicFile::SetCallsForTesting(const Calls* calls) noexcept { activeCalls.store(calls ? calls : &systemCalls); }

std::vector<std::uint8_t> AtomicFile::Read(const AnsiString& fileName) {
    const std::string path = systemPath(fileName, false);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EInOutError(texts::CannotReadFile(fileName, texts::SystemReason(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) throw EInOutError(texts::CannotReadFile(fileName, texts::SystemReason(errno)));
    if (!S_ISREG(st.st_mode)) throw EInOutError(texts::NotARegularFile(fileName));
    if (static_cast<std::uint64_t>(st.st_size) > MaxFileSize) throw EInOutError(texts::FileTooLarge(fileName));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // The file may have grown since fstat: read on until its end, within the limit.
            if (bytes.size() >= MaxFileSize) throw EInOutError(texts::FileTooLarge(fileName));
            bytes.resize(std::min(MaxFileSize, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EInOutError(texts::CannotReadFile(fileName, texts::SystemReason(errno)));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

void AtomicFile::Replace(const AnsiString& fileName, const std::uint8_t* data, std::size_t size) {
    const Calls& calls = *activeCalls.load();
    const std::string path = systemPath(fileName, true);
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto fail = [&](int error) { throw EInOutError(texts::CannotWriteFile(fileName, texts::SystemReason(error))); };
    if (base.empty()) fail(EISDIR);

    // A replaced file keeps its permissions; a new one gets 0644 less the umask.
    unsigned mode = 0644;
    bool keepMode = false;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + base + uniqueSuffix();
        fd = calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) fail(errno);
    }
    // From here every failure removes the temporary file; the target has not been touched.
    const auto abandon = [&](int error, bool closeFirst) {
        if (closeFirst) calls.close(fd);
        calls.unlink(temporary.c_str());
        fail(error);
    };
    if (keepMode && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) abandon(errno, true);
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

    // The rename is durable only once the directory is flushed. File systems that cannot flush a
    // directory say so with EINVAL; the file is in place either way.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const int rc = calls.fsync(dirFd);
        const int error = errno;
        ::close(dirFd);
        if (rc != 0 && error != EINVAL && error != EROFS) fail(error);
    }
    removeStaleTemporaries(dir, base);
}

}  // namespace db
