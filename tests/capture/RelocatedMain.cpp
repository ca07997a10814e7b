#include "tests/capture/RelocatedMain.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace capturetest {

namespace {

constexpr const char* kExeDirVar = "COTACOES_TEST_EXEDIR";
constexpr const char* kBuildDirVar = "COTACOES_TEST_BUILDDIR";

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool isLibrary(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.find(".so") != std::string::npos;
}

}  // namespace

const std::string& ExeDir() {
    static const std::string dir = envOr(kExeDirVar);
    return dir;
}

const std::string& BuildDir() {
    static const std::string dir = envOr(kBuildDirVar);
    return dir;
}

int RelaunchInTempFolder(int argc, char** argv) {
    (void)argc;
    if (!ExeDir().empty()) return -1;

    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "relaunch: cannot read /proc/self/exe: %s\n", ec.message().c_str());
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "cotacoes-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("relaunch: mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const fs::path copy = dir / self.filename();
    fs::copy_file(self, copy, ec);
    if (!ec) {
        for (const fs::directory_entry& e : fs::directory_iterator(self.parent_path(), ec)) {
            if (e.is_regular_file() && isLibrary(e.path())) {
                fs::create_symlink(e.path(), dir / e.path().filename(), ec);
                if (ec) break;
            }
        }
    }
    if (ec) {
        std::fprintf(stderr, "relaunch: cannot prepare %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        fs::remove_all(dir, ec);
        return 1;
    }

    setenv(kExeDirVar, dir.c_str(), 1);
    setenv(kBuildDirVar, self.parent_path().c_str(), 1);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(copy.c_str(), argv);
        std::perror("relaunch: execv");
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        std::perror("relaunch: fork/waitpid");
        status = 1 << 8;
    }
    fs::remove_all(dir, ec);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "relaunch: the test program ended by signal %d\n", WTERMSIG(status));
    return 128 + WTERMSIG(status);
}

}  // namespace capturetest
