#pragma once
// A child process for the tests and the benchmarks: it dies with its parent, whatever ends that
// (a crash or a time-out included), and is stopped when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

// Makes the calling process die with its parent; for a child about to exec, or as
// QProcess::setChildProcessModifier.
void DieWithParent();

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
    // Ends the child with SIGTERM and waits for it; kills it when it has not ended within 3 s.
    void stop();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
};
