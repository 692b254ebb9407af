#include "platform/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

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
}  // namespace

bool readLockKeys(LockKeyState* state)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    state->capsLock = indicator(display, "Caps Lock");
    state->numLock = indicator(display, "Num Lock");
    state->scrollLock = indicator(display, "Scroll Lock");
    return true;
}

}  // namespace platform
