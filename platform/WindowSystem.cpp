#include "platform/WindowSystem.h"

#include <QDir>
#include <QFileInfo>

#include <X11/Xlib.h>

namespace platform {

namespace {

bool waylandDisplayPresent()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    // A relative name lives in the user's runtime folder.
    return QFileInfo::exists(QDir::isAbsolutePath(name) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name);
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

}  // namespace

bool windowSystemReachable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || waylandDisplayPresent() || xDisplayAccepts();
}

}  // namespace platform
