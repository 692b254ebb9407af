/*
 * Launches Xvfb with the write end of a pipe, then reads from the other end the display it
 * reports.
 */
#include "XvfbServer.h"

#include <unistd.h>

#include "XvfbDisplay.h"

std::string StartXvfb(ChildProcess& server, int width, int height, const std::string& logPath)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ChildOptions options;
    options.logPath = logPath;
    options.keepFd = fds[1];
    const bool started =
        server.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp", "-screen", "0", screen}, options);
    // With our copy of the write end still open, the read below could not see end of file if the
    // server exits.
    close(fds[1]);
    const std::string display = started ? ReadXvfbDisplay(fds[0], 15000) : std::string();
    close(fds[0]);
    return display;
}
