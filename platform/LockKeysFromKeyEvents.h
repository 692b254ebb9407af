#pragma once
// The lock states as the keyboard's own key events carry them: the xkb modifier mask of the
// latest one, which holds the locked modifiers beside the pressed ones. The compositor sends a
// changed mask after the key event that changed it, so a lock key's release carries the lock it
// set on its press, but not the unlock it makes itself: a lock key pressed while its lock is on
// unlocks it on release. Until the first key event every lock reads off.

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
    quint32 m_locksOnAtPress = 0;  // the locks that were on when their key went down
};

}  // namespace platform
