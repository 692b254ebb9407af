/*
 * Measures the program while it reads the line through a ser2net server on the loopback interface.
 * The bytes go from LineFeed into the pseudo-terminal, ser2net reads its slave side and passes
 * them on over TCP, and the program connects to that port. The order matters: the configuration
 * must be on disk before the server starts, and the server must listen before the program
 * connects.
 */
#include "NetworkLoad.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "BenchSupport.h"
#include "KivrelRun.h"
#include "LineFeed.h"
#include "ProcessFigures.h"
#include "PseudoTerminal.h"

namespace bench {

namespace {

// A loopback port nobody listens on now, or (with connectTo) whether one accepts.
int loopbackSocket(int port, bool connectTo)
{
    // With connectTo the answer is 1 or 0; otherwise it is a port number, or -1 when bind fails.
    // The socket is closed either way.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto* any = reinterpret_cast<const sockaddr*>(&address);
    int result = -1;
    if (connectTo) {
        result = connect(fd, any, sizeof address) == 0 ? 1 : 0;
    } else if (bind(fd, any, sizeof address) == 0) {
        // Binding to port 0 lets the kernel pick a free port; getsockname tells which one it was.
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        result = ntohs(address.sin_port);
    }
    close(fd);
    return result;
}

}  // namespace

LiveFigures measureLiveOverRfc2217(XServer& screen, const std::string& program, double periodMs, int seconds)
{
    std::fprintf(stderr, "%s at %d x %d over RFC 2217, 960 bytes/s every %d ms, %d s...\n", program.c_str(), screen.width(), screen.height(),
                 int(periodMs), seconds);
    PseudoTerminal line;
    const int port = loopbackSocket(0, false);
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char folder[] = "/tmp/kivrel-bench-ser2net-XXXXXX";
    if (!line.isOpen() || port <= 0 || !mkdtemp(folder))
        fail("no pseudo-terminal, port or folder for ser2net");
    const std::string config = std::string(folder) + "/ser2net.yaml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server reads it.
    std::ofstream(config) << "connection: &c\n  accepter: telnet(rfc2217),tcp," << port << "\n  connector: serialdev," << line.slavePath()
                          << ",9600n81,local\n";
    ChildProcess server;
    // With -n ser2net stays in the foreground, so the child started here is the server that stop()
    // ends later.
    if (!server.start({access("/usr/sbin/ser2net", X_OK) == 0 ? "/usr/sbin/ser2net" : "ser2net", "-n", "-c", config, "-d"}))
        fail("ser2net did not start (tools/install-deps.sh --tests installs it)");
    const auto started = Clock::now();
    while (!loopbackSocket(port, true)) {
        if (msSince(started) > 10000)
            fail("ser2net does not listen");
        sleepMs(20);
    }
    // Kept outside the block, so that the feed and the KivrelRun are destroyed before the server
    // is stopped.
    LiveFigures figures;
    {
        KivrelRun kivrel;
        if (!kivrel.start(screen, program, "rfc2217://127.0.0.1:" + std::to_string(port)))
            fail("kivrel showed no maximized, painted window");
        LineFeed feed(line, periodMs);
        feed.run(2000);  // past start-up and the connection: the figures are for the steady state
        const ThreadsSample from = threadsOf(kivrel.process.pid());
        const ThreadsSample serverFrom = threadsOf(screen.serverPid());
        feed.run(seconds * 1000.0);
        const ThreadsSample to = threadsOf(kivrel.process.pid());
        figures = figuresBetween(kivrel, from, to, activityBetween(serverFrom, threadsOf(screen.serverPid())));
        figures.dropped = feed.dropped();
    }
    server.stop();
    // rmdir removes only an empty folder, so the configuration goes first.
    std::remove(config.c_str());
    rmdir(folder);
    return figures;
}

}  // namespace bench
