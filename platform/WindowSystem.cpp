#include "platform/WindowSystem.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace platform {

namespace {

bool socketAccepts(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

// The socket of the Wayland display the environment names accepts a connection (a compositor
// that died leaves its socket behind); with no name a client tries "wayland-0". A relative name
// lives in the user's runtime folder. A compositor that started the program may hand it a
// connection already made instead.
bool waylandDisplayAccepts(bool byDefault)
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty() && byDefault)
        name = QStringLiteral("wayland-0");
    if (name.isEmpty())
        return false;
    return socketAccepts(QDir::isAbsolutePath(name) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name);
}

bool xDisplayAccepts()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// One entry of QT_QPA_PLATFORM ("xcb", "wayland-egl", "offscreen", options after a colon). The
// platforms that need no display server of their own (offscreen, a framebuffer, vnc) are taken
// at their word.
bool platformReachable(const QString& entry)
{
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (name.startsWith(QLatin1String("wayland")))
        return waylandDisplayAccepts(true);
    if (name == QLatin1String("xcb"))
        return xDisplayAccepts();
    return !name.isEmpty();
}

}  // namespace

bool windowSystemReachable()
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return waylandDisplayAccepts(false) || xDisplayAccepts();
    // The toolkit tries the named platforms in turn.
    const QStringList entries = platforms.split(QLatin1Char(';'));
    return std::any_of(entries.begin(), entries.end(), platformReachable);
}

}  // namespace platform
