/*
 * Tries each PATH entry in order and returns the first candidate that access() reports as
 * executable.
 */
#include "tests/support/FindProgram.h"

#include <unistd.h>

#include <cstdlib>

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // With "/a:/b" start goes 0, 3, 6 and passes the length 5, which ends the loop.
        start = end + 1;
    }
    return {};
}
