#pragma once
// A child process for the tests and the benchmarks: it dies with its parent, whatever ends that
// (a crash or a time-out included), and is stopped when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

// Makes the calling process die with its parent; for a child about to exec, or as
// QProcess::setChildProcessModifier.
void DieWithParent();

// How long a child has after SIGTERM before it is killed: generous, as a busy machine may take
// seconds to end a program that writes its settings and lets go of its line.
inline constexpr int kChildEndGraceMs = 20000;

// The one way a child of ours is ended: SIGTERM, as a logout does, so it takes its lock files and
// sockets with it; SIGKILL only when it has not ended within graceMs. The child is left for its
// owner to reap (waitpid, QProcess), so its pid cannot go to another process meanwhile. Answers
// whether it ended by itself.
bool EndChild(pid_t pid, int graceMs = kChildEndGraceMs);

struct ChildOptions {
    std::vector<std::string> environment;  // "NAME=value" entries over the parent's own
    std::string logPath;                   // standard output and error go there; empty: nowhere
    bool captureStdout = false;            // standard output comes to a pipe instead (readLine)
    int keepFd = -1;                       // a descriptor beyond 2 the child keeps open
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts argv[0], looked up on the path, with standard input reading nothing. False when no
    // process could be made; a program that cannot run exits with 127.
    bool start(const std::vector<std::string>& argv, const ChildOptions& options = {});
    // The first line the child wrote to a captured standard output, waiting up to timeoutMs.
    std::string readLine(int timeoutMs);
    pid_t pid() const { return m_pid; }
    // Ends the child (EndChild) and reaps it.
    void stop();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
};
