#pragma once
// Tells when the keyboard's lock states may have changed for this program, so they are read
// then rather than on a timer: once at start, after any key press or release reaching the
// application, and when the application becomes active again (a lock toggled while another
// program had the keyboard). One key event reaches several objects; each burst of events leads
// to one call, made from the event loop.

#include <QObject>
#include <functional>

namespace platform {

class LockKeyWatch : public QObject {
public:
    explicit LockKeyWatch(std::function<void()> onMayHaveChanged, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    std::function<void()> m_onMayHaveChanged;
    bool m_pending = false;
};

}  // namespace platform
