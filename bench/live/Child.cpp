/*
 * Runs a command in a forked process with its standard streams on /dev/null, or stdout on a pipe,
 * reads the first line from that pipe and ends the process. start() sets the pid and the pipe's
 * read end that readLine() and stop() work on; stop() puts both back to -1, so a repeated call
 * does nothing.
 */
#include "Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "BenchSupport.h"

namespace bench {

void Child::start(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool captureStdout, int keepFd)
{
    int out[2] = {-1, -1};
    if (captureStdout && pipe(out) != 0)
        fail("no pipe");
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0)
        fail("fork failed");
    if (m_pid == 0) {
        // The kernel then kills the child when the thread that forked it ends, which also covers
        // exits that run no destructor, such as fail().
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that ended before prctl took effect raises no signal; the changed parent pid
        // gives it away.
        if (getppid() != parent)
            _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(captureStdout ? out[1] : null, 1);
        dup2(null, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (captureStdout) {
        // While the parent held this write end, a read would not see the end of the pipe after the
        // child exits.
        close(out[1]);
        m_stdout = out[0];
    }
}

std::string Child::readLine(int timeoutMs)
{
    std::string line;
    pollfd pfd{m_stdout, POLLIN, 0};
    const auto start = Clock::now();
    while (line.find('\n') == std::string::npos && msSince(start) < timeoutMs && poll(&pfd, 1, 100) >= 0) {
        if (!(pfd.revents & (POLLIN | POLLHUP)))
            continue;
        char c[64];
        const ssize_t n = read(m_stdout, c, sizeof c);
        if (n <= 0)
            break;
        line.append(c, size_t(n));
    }
    // Without a newline, find gives npos and everything read so far is returned.
    return line.substr(0, line.find('\n'));
}

void Child::stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        const auto start = Clock::now();
        while (waitpid(m_pid, nullptr, WNOHANG) != m_pid) {
            if (msSince(start) > 3000) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            sleepMs(5);
        }
        m_pid = -1;
    }
    if (m_stdout >= 0)
        close(m_stdout);
    m_stdout = -1;
}

}  // namespace bench
