/*
 * Runs a test program in two processes: the first copies its executable into a new temporary
 * folder, places the files it needs beside it, starts the copy and deletes the folder once the
 * copy has ended. Two environment variables hand the new folder and the build folder to the copy.
 * An empty ExeDir() marks the first process, so RelaunchInTempFolder tests it before it sets the
 * variables.
 */
#include "tests/capture/RelocatedMain.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/capture/RelocatedProcess.h"

namespace fs = std::filesystem;

namespace capturetest {

namespace {

constexpr const char* kExeDirVar = "COTACOES_TEST_EXEDIR";
constexpr const char* kBuildDirVar = "COTACOES_TEST_BUILDDIR";

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A folder of its own under the system's temporary folder, made here (never one that existed).
fs::path newTempFolder(std::error_code& ec) {
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "cotacoes-test-%08x", random());
        const fs::path dir = base / name;
        // False without an error means that the name already exists, so the loop draws another
        // one; a real error ends the search at once.
        if (fs::create_directory(dir, ec)) return dir;
        if (ec) return {};
    }
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

const std::string& ExeDir() {
    // Read at the first call and then kept: in the first process it stays empty even after the
    // variable is set for the copy.
    static const std::string dir = envOr(kExeDirVar);
    return dir;
}

const std::string& BuildDir() {
    static const std::string dir = envOr(kBuildDirVar);
    return dir;
}

int RelaunchInTempFolder(int argc, char** argv) {
    if (!ExeDir().empty()) return -1;

    std::error_code ec;
    const fs::path self = relocated::SelfPath(ec);
    if (ec) {
        std::fprintf(stderr, "relaunch: cannot find the program's own file: %s\n",
                     ec.message().c_str());
        return 1;
    }
    const fs::path dir = newTempFolder(ec);
    if (ec) {
        std::fprintf(stderr, "relaunch: cannot make a temporary folder: %s\n",
                     ec.message().c_str());
        return 1;
    }
    const fs::path copy = dir / self.filename();
    if (relocated::CopiesProgram())
        fs::copy_file(self, copy, ec);
    else
        relocated::PlaceBeside(self, copy, ec);
    if (!ec) {
        for (const fs::directory_entry& e : fs::directory_iterator(self.parent_path(), ec)) {
            if (e.is_regular_file() && relocated::GoesBeside(e.path())) {
                relocated::PlaceBeside(e.path(), dir / e.path().filename(), ec);
                if (ec) break;
            }
        }
    }
    if (ec) {
        std::fprintf(stderr, "relaunch: cannot prepare %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        fs::remove_all(dir, ec);
        return 1;
    }

    relocated::SetEnvironment(kExeDirVar, dir.string());
    relocated::SetEnvironment(kBuildDirVar, self.parent_path().string());
    // Text still buffered here comes out before anything the copy prints.
    std::fflush(nullptr);
    const int status = relocated::RunAndWait(copy, argc, argv);
    // A failed removal does not change the result, since the copy's status is returned either way.
    fs::remove_all(dir, ec);
    return status;
}

}  // namespace capturetest
