#pragma once
// A whole process under test: started with its own arguments, environment additions and
// working folder, its stdout and stderr collected in files, and a hard time limit: a child that
// is still running at the deadline is killed (SIGKILL, by its pid) and reported as timed out, so
// a hanging program fails the test instead of the suite.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ChildResult {
    bool timedOut = false;
    int exitStatus = -1;  // -1 when it ended by a signal or timed out
    int signal = 0;
    std::string out;
    std::string err;
    // For failure messages: how it ended and what it printed.
    std::string describe() const;
    // Wine's own start-up failed before a line of the program ran: status 1, nothing on stdout,
    // and wine's line for it on stderr (WineStartUpFailure). A random address layout could put
    // something where wine maps its shared data (the programs run with it not randomised, which
    // ended those failures in every measured run). Only this ending is wine's: any other status 1,
    // a silent one included, is the program's.
    bool endedInWineStartUp() const;
};

// What wine prints, whatever WINEDEBUG says, when it cannot map its shared data at start-up.
inline constexpr const char* WineStartUpFailure = "wine: failed to map the shared user data";

class ChildProcess {
public:
    struct Options {
        std::map<std::string, std::string> env;  // added to (or replacing in) this environment
        std::vector<std::string> unsetEnv;
        std::string workDir;  // empty: this process's
        // Where the child's stdout goes: collected; /dev/full, where every write fails; a pipe
        // whose reader has already gone, where every write raises SIGPIPE (the child starts with
        // SIGPIPE's default action, as from a shell); or a pipe of one page that nobody reads
        // until wait(), so that a child blocks in its write once it has written that much.
        enum class Stdout { Collected, Full, ClosedPipe, Held } stdoutTo = Stdout::Collected;
    };

    // Starts argv[0] (a path) at once; throws std::runtime_error when it cannot be started.
    ChildProcess(std::vector<std::string> argv, Options options);
    ~ChildProcess();  // kills a child that is still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits until the child ends or the limit passes; then kills it.
    ChildResult wait(std::chrono::milliseconds limit);
    // What it has written to stderr so far.
    std::string errSoFar() const;

    // Runs to the end within the limit.
    static ChildResult Run(std::vector<std::string> argv, Options options,
                           std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;  // waitpid's, once reaped
    std::string m_dir;            // the collected output
    int m_held = -1;              // the read end of a held stdout
    std::string m_heldOut;
    void drainHeld();
};

// A fresh empty folder under `parent` (created when missing); removed by RemoveTree.
std::string MakeTempDir(const std::string& parent, const std::string& prefix);
void RemoveTree(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExistsAt(const std::string& path);
