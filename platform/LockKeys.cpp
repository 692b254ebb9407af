#include "platform/LockKeys.h"

#include <QGuiApplication>
#include <QPointer>

#include <X11/XKBlib.h>

#include "platform/LockKeysFromKeyEvents.h"

namespace platform {

namespace {

bool indicator(Display* display, const char* name)
{
    Bool on = False;
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on == True;
}

bool readX11Indicators(LockKeyState* state)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    state->capsLock = indicator(display, "Caps Lock");
    state->numLock = indicator(display, "Num Lock");
    state->scrollLock = indicator(display, "Scroll Lock");
    return true;
}

// A Wayland client has no way to ask for the lock states; they come with each key event.
LockKeyState waylandLockKeys()
{
    // Made at the first read, before the window takes any key, and gone with the application.
    static QPointer<LockKeysFromKeyEvents> fromKeyEvents;
    if (!fromKeyEvents)
        fromKeyEvents = new LockKeysFromKeyEvents(qGuiApp);
    return fromKeyEvents->state();
}

}  // namespace

bool readLockKeys(LockKeyState* state)
{
    if (!qGuiApp)
        return false;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        *state = waylandLockKeys();
        return true;
    }
    return readX11Indicators(state);
}

}  // namespace platform
