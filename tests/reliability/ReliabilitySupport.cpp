/*
 * Builds the keys, arguments and environment that drive a pos-host run, and reads back what the
 * run left: rates, file names, sanitizer output. The readers sort what they return, so a caller
 * can compare two results directly or take a listing before and after. TmpfsMount owns both a
 * temporary folder and the mount on it from constructor to destructor; filling it or making it
 * read-only lasts for the rest of that object's life. The free functions keep no state between
 * calls.
 */
#include "tests/reliability/ReliabilitySupport.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace reliability {

using namespace e2e;

std::string MissingPieces() {
    std::string missing;
    for (const char* piece : {"pos-host", "libOutrasMoedas.so"}) {
        if (!FileExistsAt(e2e::BinDir() + "/" + piece))
            missing += std::string(missing.empty() ? "" : ", ") + piece;
    }
    return missing.empty() ? "" : missing + " not built yet";
}

std::string ConfirmingKeys(const std::vector<long>& rates) {
    std::string keys;
    for (long r : rates) keys += std::to_string(r) + "{Enter}";
    // Rates 5 and 7 give "5{Enter}7{Enter}{Enter}": one Enter closes each rate and the last
    // answers the question. An empty list leaves just that last Enter.
    return keys + "{Enter}";
}

std::vector<std::string> HeadlessArgs(const std::string& packetFile, const std::string& keys,
                                      std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--device", "none", "--packet",
                                     packetFile,   "--keys",   keys};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

ChildProcess::Options ShimmedEnvironment(const e2e::RuntimeFolder& folder, const std::string& shim,
                                         const std::map<std::string, std::string>& settings) {
    ChildProcess::Options o = e2e::PosHostEnvironment("");
    o.workDir = folder.path();
    o.env["LD_PRELOAD"] = shim;
    // Under AddressSanitizer its runtime must otherwise be the first library loaded.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    // Applied last, so a setting with the same name replaces the preload or the sanitizer options
    // set above.
    for (const auto& [name, value] : settings) o.env[name] = value;
    return o;
}

std::vector<double> SortedRates(const std::string& rateFile) {
    std::vector<double> rates;
    for (const SavedRate& r : ReadRateFile(rateFile)) rates.push_back(r.rate);
    // Equal rates are kept, so the size still tells how many rows the file held.
    std::sort(rates.begin(), rates.end());
    return rates;
}

std::string TmpfsMount::Unavailable() {
    if (geteuid() != 0) return "mounting a tmpfs needs root";
    try {
        // Tries a real 1 MiB mount, since root alone may not be allowed to mount; the probe is
        // unmounted as the try block ends.
        TmpfsMount probe(1 << 20);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TmpfsMount::TmpfsMount(std::size_t bytes) {
    m_path = MakeTempDir(fs::temp_directory_path().string(), "tmpfs-");
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        // Saved first because removing the folder can change errno. The folder must go here: a
        // constructor that throws never gets its destructor run.
        const int error = errno;
        RemoveTree(m_path);
        throw std::runtime_error("cannot mount a tmpfs: " + std::string(std::strerror(error)));
    }
}

TmpfsMount::~TmpfsMount() {
    umount2(m_path.c_str(), MNT_DETACH);
    // Works only after the detach, which uncovers the empty folder beneath the mount.
    rmdir(m_path.c_str());
}

void TmpfsMount::RemountReadOnly() {
    if (mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        throw std::runtime_error("cannot remount " + m_path +
                                 " read-only: " + std::strerror(errno));
}

void TmpfsMount::Fill() {
    const int fd =
        open((m_path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create the filler in " + m_path);
    const std::vector<char> block(4096, 'x');
    // Blocks, then single bytes, so that not even a small file fits afterwards.
    for (std::size_t size : {block.size(), std::size_t(1)}) {
        // A short write or an error ends each pass, so the single bytes take up what a whole block
        // could not.
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}

std::size_t RuntimeBytes() {
    std::size_t total = 0;
    for (const auto& entry : fs::directory_iterator(e2e::BinDir())) {
        if (entry.is_regular_file() && IsRuntimeFile(entry.path().filename().string()))
            total += entry.file_size();
    }
    return total;
}

bool SanitizerReported(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos;
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching back from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace reliability
