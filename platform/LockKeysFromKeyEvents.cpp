#include "platform/LockKeysFromKeyEvents.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform {

namespace {
// xkb's real modifiers by index: Lock is bit 1, and the standard keymaps put Num Lock on Mod2
// (bit 4). They give Scroll Lock no modifier, so it reads as off.
constexpr quint32 kLock = 1u << 1;
constexpr quint32 kMod2 = 1u << 4;

quint32 lockOf(int key)
{
    switch (key) {
    case Qt::Key_CapsLock:
        return kLock;
    case Qt::Key_NumLock:
        return kMod2;
    default:
        return 0;
    }
}
}  // namespace

LockKeysFromKeyEvents::LockKeysFromKeyEvents(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

LockKeyState LockKeysFromKeyEvents::state() const
{
    LockKeyState state;
    state.capsLock = (m_modifiers & kLock) != 0;
    state.numLock = (m_modifiers & kMod2) != 0;
    return state;
}

bool LockKeysFromKeyEvents::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Key events the program makes itself have no scan code and no keyboard state.
    if (key->nativeScanCode() == 0)
        return false;
    quint32 modifiers = key->nativeModifiers();
    const quint32 lock = lockOf(key->key());
    if (event->type() == QEvent::KeyPress)
        m_locksOnAtPress = (m_locksOnAtPress & ~lock) | (modifiers & lock);
    else
        modifiers &= ~(m_locksOnAtPress & lock);
    m_modifiers = modifiers;
    return false;
}

}  // namespace platform
