#pragma once
// The lock states as the keyboard's own key events carry them: the xkb modifier mask of the
// latest one, which holds the locked modifiers beside the pressed ones. A lock key's release
// already carries the lock's new state. Until the first key event every lock reads off.

#include <QObject>

#include "platform/LockKeyState.h"

namespace platform {

class LockKeysFromKeyEvents : public QObject {
public:
    // Watches every key event reaching the application.
    explicit LockKeysFromKeyEvents(QObject* parent = nullptr);

    LockKeyState state() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint32 m_modifiers = 0;
};

}  // namespace platform
