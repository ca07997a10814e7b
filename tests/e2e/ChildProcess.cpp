/*
 * Starts a program with fork and execve, its output going to files in a temporary folder of its
 * own, and polls it until it ends or is killed at the deadline. The constructor prepares
 * descriptors, arguments and environment and forks; wait() loops on running(), then gathers the
 * output and the ending into a ChildResult. A set m_status means the pid has been reaped: from
 * then on neither running() nor the destructor uses the pid, which the system may give to another
 * process.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

std::string ChildResult::describe() const {
    std::ostringstream s;
    if (timedOut)
        s << "TIMED OUT (killed)";
    else if (signal)
        s << "killed by signal " << signal;
    else
        s << "exit status " << exitStatus;
    s << "\n--- stdout ---\n" << out << "\n--- stderr ---\n" << err;
    return s.str();
}

bool ChildResult::endedInWineStartUp() const {
    return !timedOut && signal == 0 && exitStatus == 1 && out.empty() &&
           err.find(WineStartUpFailure) != std::string::npos;
}

ChildProcess::ChildProcess(std::vector<std::string> argv, Options options) {
    m_dir = MakeTempDir(fs::temp_directory_path().string(), "child-");
    const std::string outPath = m_dir + "/out";
    const std::string errPath = m_dir + "/err";

    std::vector<std::string> env;
    // A name that options.env sets is left out here and appended below, so the child gets one
    // entry for it: with A=1 inherited and A=2 in the options, only A=2 is passed. A name in both
    // env and unsetEnv still reaches the child, with env's value.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = options.env.count(name) > 0;
        for (const auto& u : options.unsetEnv) drop = drop || u == name;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);

    // execve wants arrays of pointers ended by a null. They point into the strings of argv and
    // env, which must stay unchanged until the fork, and they are built before it because the
    // child must not allocate.
    std::vector<char*> argvp, envp;
    for (auto& a : argv) argvp.push_back(a.data());
    argvp.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out = -1;
    switch (options.stdoutTo) {
        case Options::Stdout::Collected:
            out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            break;
        case Options::Stdout::Full:
            out = open("/dev/full", O_WRONLY | O_CLOEXEC);
            break;
        case Options::Stdout::ClosedPipe: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) == 0) {
                close(ends[0]);
                out = ends[1];
            }
            break;
        }
        case Options::Stdout::Held: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) == 0) {
                fcntl(ends[1], F_SETPIPE_SZ, 4096);
                // Non-blocking, so that drainHeld() returns when the pipe is empty instead of
                // waiting for a child that is still running.
                fcntl(ends[0], F_SETFL, O_NONBLOCK);
                m_held = ends[0];
                out = ends[1];
            }
            break;
        }
    }
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || in < 0)
        throw std::runtime_error("ChildProcess: cannot open the output files in " + m_dir);

    m_pid = fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls from here on.
        signal(SIGPIPE, SIG_DFL);
        // The copies that dup2 makes do not carry O_CLOEXEC, so they stay open across execve while
        // the descriptors opened above close.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
        execve(argvp[0], argvp.data(), envp.data());
        // Reached only when execve failed: the caller then sees exit status 127, or 126 for a
        // working folder that could not be entered. _exit skips the exit handlers and stdio
        // buffers copied from the parent.
        _exit(127);
    }
    close(out);
    close(err);
    close(in);
    if (m_pid < 0) throw std::runtime_error("ChildProcess: fork failed");
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (m_held >= 0) close(m_held);
    RemoveTree(m_dir);
}

void ChildProcess::drainHeld() {
    char buffer[4096];
    ssize_t n = 0;
    // Both endings stop the loop: 0 when the write end is closed, -1 when the pipe is empty for
    // now.
    while ((n = read(m_held, buffer, sizeof buffer)) > 0)
        m_heldOut.append(buffer, static_cast<std::size_t>(n));
}

bool ChildProcess::running() {
    if (m_status) return false;
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs. The status is kept because a child can
    // be reaped only once.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        return false;
    }
    return true;
}

std::string ChildProcess::errSoFar() const {
    return ReadFile(m_dir + "/err");
}

ChildResult ChildProcess::wait(std::chrono::milliseconds limit) {
    ChildResult r;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        if (m_held >= 0) drainHeld();
        if (std::chrono::steady_clock::now() >= deadline) {
            // After SIGKILL the blocking waitpid returns soon and leaves no zombie. The status is
            // not decoded for a timed-out child, so exitStatus stays -1 and signal stays 0.
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_status = status;
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!r.timedOut) {
        if (WIFEXITED(*m_status))
            r.exitStatus = WEXITSTATUS(*m_status);
        else if (WIFSIGNALED(*m_status))
            r.signal = WTERMSIG(*m_status);
    }
    // Takes what the child wrote between the last drain in the loop and its end; the pipe keeps it
    // until it is read.
    if (m_held >= 0) drainHeld();
    r.out = m_held >= 0 ? m_heldOut : ReadFile(m_dir + "/out");
    r.err = ReadFile(m_dir + "/err");
    return r;
}

ChildResult ChildProcess::Run(std::vector<std::string> argv, Options options,
                              std::chrono::milliseconds limit) {
    ChildProcess child(std::move(argv), std::move(options));
    return child.wait(limit);
}

std::string MakeTempDir(const std::string& parent, const std::string& prefix) {
    fs::create_directories(parent);
    std::string templ = parent + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X's in place, so templ then holds the real name.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("MakeTempDir: cannot create a folder in " + parent);
    return templ;
}

void RemoveTree(const std::string& path) {
    // The error_code form reports failures without throwing them, which matters because
    // destructors call this.
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("WriteFile: cannot write " + path);
}

bool FileExistsAt(const std::string& path) {
    return fs::is_regular_file(path);
}
