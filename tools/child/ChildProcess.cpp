/*
 * Runs a program as a child with its own environment and descriptors, and ends it again. start()
 * builds the argument and environment arrays, forks, and in the child rewires descriptors 0 to 2
 * before exec; with captureStdout the parent keeps the pipe's read end for readLine(). stop()
 * signals through EndChild(), reaps with waitpid() and closes the pipe. start() calls it first, so
 * one object holds at most one child.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); }

// The parent's environment with the entries of extra put over it, as putenv would.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || name(x) == name(entry);
        if (!replaced)
            merged.push_back(entry);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into strings, which must outlive the result unchanged; exec needs the closing
// null.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

void DieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

bool EndChild(pid_t pid, int graceMs)
{
    // kill() with 0 or -1 would signal a whole group or nearly every process, so such pids stop
    // here.
    if (pid <= 0 || kill(pid, SIGTERM) != 0)
        return true;
    const auto start = Clock::now();
    // si_pid stays 0 while the child still runs, so the loop ends once waitid() reports pid.
    siginfo_t ended{};
    // WNOWAIT: seen, not reaped.
    while (waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != pid) {
        if (msSince(start) > graceMs) {
            kill(pid, SIGKILL);
            return false;
        }
        usleep(5'000);
    }
    return true;
}

bool ChildProcess::start(const std::vector<std::string>& argv, const ChildOptions& options)
{
    stop();
    // Everything the child needs is made before the fork: between fork and exec it only calls
    // what is safe in a copy of a process that may run threads.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.environment);
    const std::vector<char*> argp = pointers(args);
    const std::vector<char*> envp = pointers(env);
    int out[2] = {-1, -1};
    if (options.captureStdout && pipe(out) != 0)
        return false;
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        if (options.captureStdout) {
            close(out[0]);
            close(out[1]);
        }
        return false;
    }
    if (m_pid == 0) {
        DieWithParent();
        // A parent that died before prctl() took effect sends no signal any more; the changed
        // parent pid shows it.
        if (getppid() != parent)
            _exit(127);
        const int null = open("/dev/null", O_RDWR);
        const int log = options.logPath.empty() ? -1 : open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int output = log < 0 ? null : log;
        dup2(null, 0);
        dup2(options.captureStdout ? out[1] : output, 1);
        dup2(output, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != options.keepFd)
                close(fd);
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    if (options.captureStdout) {
        // Were this write end left open here, read() would not report end of file after the child
        // ends.
        close(out[1]);
        m_stdout = out[0];
    }
    return true;
}

std::string ChildProcess::readLine(int timeoutMs)
{
    std::string line;
    pollfd pfd{m_stdout, POLLIN, 0};
    const auto start = Clock::now();
    // Waiting in slices of 100 ms lets the loop check the deadline between polls.
    while (line.find('\n') == std::string::npos && msSince(start) < timeoutMs && poll(&pfd, 1, 100) >= 0) {
        if (!(pfd.revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[64];
        const ssize_t n = read(m_stdout, chunk, sizeof chunk);
        if (n <= 0)
            break;
        line.append(chunk, std::size_t(n));
    }
    // Without a line feed find() gives npos, so whatever arrived before the time-out or end of
    // file is returned.
    return line.substr(0, line.find('\n'));
}

void ChildProcess::stop()
{
    if (m_pid > 0) {
        EndChild(m_pid);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_stdout >= 0)
        close(m_stdout);
    m_stdout = -1;
}
