#pragma once
// The command line of pos-host. Texts stay in UTF-8 here: they come from the terminal and are
// converted where they enter the system (the packet, the keys script, file names).
#include <optional>
#include <string>

namespace poshost {

struct PosHostOptions {
    std::string packetFile;  // empty: the built-in sample store
    std::string moduleFile;  // empty: the module beside the executable (HostProcess.h)
    bool headless = false;
    std::string display;              // empty: $DISPLAY; Linux only
    std::optional<std::string> keys;  // the operator's input as a script
    std::string snapshotsDir;         // where {snap} writes; empty: {snap} is refused
    double graceSeconds = 2.0;
    std::optional<std::string> device;  // absent: the setting POS_TECLADO, else none
    bool trace = false;
    std::optional<std::string> locale;  // absent: the environment's
};

// What parsing decided: run with the options, or end at once with the exit status (help: 0,
// a usage error: 2; the text to print is already written).
struct ParsedCommandLine {
    std::optional<PosHostOptions> options;
    int exitStatus = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace poshost
