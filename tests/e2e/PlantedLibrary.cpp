// A library that an attacker could leave in the folder where an operator starts pos-host, under
// the name of one that pos-host needs from the system. A loader that took it would either fail
// to start pos-host (the planted library lacks the real one's symbols) or, where nothing was
// missing, leave a mark in the working folder: the test that plants it looks for both.
#include <fcntl.h>
#include <unistd.h>

namespace {

[[gnu::constructor]] void MarkLoaded() {
    const int fd = open("planted-library-was-loaded", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) close(fd);
}

}  // namespace
