#pragma once
// A child process that dies with the benchmark, whatever ends it, and is stopped with the object.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts argv with extra environment entries; with captureStdout, its stdout comes to a pipe.
    void start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, bool captureStdout = false, int keepFd = -1);
    // The first line the child wrote, waiting up to timeoutMs for it.
    std::string readLine(int timeoutMs);
    pid_t pid() const { return m_pid; }
    void stop();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
};

}  // namespace bench
