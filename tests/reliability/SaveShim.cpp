// Preloaded into pos-host by the whole-process save tests, to make what a save meets happen on
// cue. Each behaviour is off unless its variable is set:
//   COT_SHIM_FOLDER_FSYNC_FAILS=1   the fsync of a folder fails with EIO (files flush normally):
//                                   a file system that loses the folder's flush
//   COT_SHIM_PAUSE_AFTER_FOLDER_CLOSE_MS
//                                   a pause after a descriptor of the program's own folder is
//                                   closed, which is how a save there ends: another run's save
//                                   then lands between this run's save and its listing
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0;
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether the descriptor is of the folder that holds the running program.
bool IsOwnFolder(int fd) {
    char exe[4096], dir[4096], link[64];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t m = ::readlink(link, dir, sizeof dir - 1);
    if (n <= 0 || m <= 0) return false;
    const std::string program(exe, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/')) == std::string(dir, static_cast<std::size_t>(m));
}

}  // namespace

extern "C" int fsync(int fd) {
    struct stat st {};
    if (Setting("COT_SHIM_FOLDER_FSYNC_FAILS") != 0 && ::fstat(fd, &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const long ms = Setting("COT_SHIM_PAUSE_AFTER_FOLDER_CLOSE_MS");
    struct stat st {};
    const bool folder = ms > 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && IsOwnFolder(fd);
    const int rc = real(fd);
    const int error = errno;
    if (folder) ::usleep(static_cast<useconds_t>(ms) * 1000);
    errno = error;
    return rc;
}
