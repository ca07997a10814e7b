#include <csignal>

#include "apps/cdstool/CdsToolMain.h"

int main(int argc, char** argv) {
    // A reader that has gone makes the write fail, which the tool reports, instead of killing it
    // silently.
    std::signal(SIGPIPE, SIG_IGN);
    return CdsToolMain(argc, argv);
}
