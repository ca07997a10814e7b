/*
 * Does the relaunch with /proc, symbolic links and fork/execv; removing the folder deletes the
 * links and leaves the libraries they lead to.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/capture/RelocatedProcess.h"

namespace fs = std::filesystem;

namespace capturetest::relocated {

fs::path SelfPath(std::error_code& ec) {
    return fs::read_symlink("/proc/self/exe", ec);
}

bool GoesBeside(const fs::path& file) {
    // Found anywhere in the name, so that a versioned library such as libx.so.1 counts too.
    return file.filename().string().find(".so") != std::string::npos;
}

void PlaceBeside(const fs::path& file, const fs::path& at, std::error_code& ec) {
    fs::create_symlink(file, at, ec);
}

bool CopiesProgram() {
    return true;
}

void SetEnvironment(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

int RunAndWait(const fs::path& program, int argc, char** argv) {
    (void)argc;
    const pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv);
        std::perror("relaunch: execv");
        // Ends the child without running exit handlers or flushing buffers inherited from the
        // parent.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        std::perror("relaunch: fork/waitpid");
        return 1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "relaunch: the test program ended by signal %d\n", WTERMSIG(status));
    // A child that did not exit was ended by a signal: signal 11 returns 139.
    return 128 + WTERMSIG(status);
}

}  // namespace capturetest::relocated
