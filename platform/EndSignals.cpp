/*
 * Carries a signal out of its handler to the event loop: the handler writes a byte to a socket
 * pair, and a notifier on the other end drains it and calls onEnd. The descriptors are globals
 * because a handler receives no context.
 */
#include "platform/EndSignals.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The handler's end and the event loop's end of the socket pair.
int g_signalFds[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: one byte wakes the event loop.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalFds[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        sigaction(signal, &action, nullptr);
}

}  // namespace

EndSignals::EndSignals(std::function<void()> onEnd)
{
    // With another instance active, or no socket pair, m_notifier stays null and the destructor
    // leaves handlers and descriptors alone.
    if (g_signalFds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalFds[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [onEnd = std::move(onEnd)] {
        char bytes[16];
        // Signals that piled up before the loop ran end in one onEnd call.
        while (::read(g_signalFds[1], bytes, sizeof bytes) > 0) {
        }
        onEnd();
    });
    setHandler(onSignal);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    // Handlers go first, so that none writes to a closed descriptor.
    setHandler(SIG_DFL);
    m_notifier.reset();
    ::close(g_signalFds[0]);
    ::close(g_signalFds[1]);
    g_signalFds[0] = g_signalFds[1] = -1;
}

}  // namespace platform
