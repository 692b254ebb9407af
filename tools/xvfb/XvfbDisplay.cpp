/*
 * Collects pipe bytes until a line feed, then puts a colon before the number: 99 becomes :99.
 */
#include "XvfbDisplay.h"

#include <poll.h>
#include <unistd.h>

std::string ReadXvfbDisplay(int readFd, int timeoutMs)
{
    std::string number;
    pollfd pfd{readFd, POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&pfd, 1, timeoutMs) > 0) {
        char chunk[16];
        const ssize_t n = read(readFd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        number.append(chunk, std::size_t(n));
    }
    // Without the line feed the number may be cut short, so the answer is empty.
    const std::size_t end = number.find('\n');
    return end == std::string::npos ? std::string() : ":" + number.substr(0, end);
}
