// The lock-key panes are read when the lock states may have changed for this program, not on a
// timer; on Wayland what they show comes from the key events' modifier state.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

#include "TestMain.h"
#include "platform/LockKeyWatch.h"
#include "platform/LockKeysFromKeyEvents.h"

namespace {
void runQueuedCalls() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// One event of a burst: "press", "release" (of Caps Lock, reaching two objects as a key event
// reaches a window and then its widgets), "active", "inactive" (the application's state), "move".
void deliver(const QString& kind)
{
    QObject window;
    QObject widget;
    if (kind == QLatin1String("press") || kind == QLatin1String("release")) {
        const QEvent::Type type = kind == QLatin1String("press") ? QEvent::KeyPress : QEvent::KeyRelease;
        QKeyEvent key(type, Qt::Key_CapsLock, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &key);
        QCoreApplication::sendEvent(&widget, &key);
    } else if (kind == QLatin1String("active") || kind == QLatin1String("inactive")) {
        QApplicationStateChangeEvent change(kind == QLatin1String("active") ? Qt::ApplicationActive : Qt::ApplicationInactive);
        QCoreApplication::sendEvent(qApp, &change);
    } else if (kind == QLatin1String("move")) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
    } else {
        QFAIL("unknown event kind");
    }
}
}  // namespace

class TestLockKeyWatch : public QObject {
    Q_OBJECT

private slots:
    // Each entry of bursts is handled before the event loop runs the queued calls.
    void readsWhenLocksMayHaveChanged_data()
    {
        QTest::addColumn<QStringList>("bursts");
        QTest::addColumn<int>("reads");
        QTest::newRow("key press") << QStringList{"press"} << 1;
        QTest::newRow("key release") << QStringList{"release"} << 1;
        QTest::newRow("press and release, one read") << QStringList{"press release"} << 1;
        QTest::newRow("two bursts, two reads") << QStringList{"press", "release"} << 2;
        QTest::newRow("application active again") << QStringList{"inactive", "active"} << 1;
        QTest::newRow("application inactive") << QStringList{"inactive"} << 0;
        QTest::newRow("pointer moves") << QStringList{"move move"} << 0;
    }

    void readsWhenLocksMayHaveChanged()
    {
        QFETCH(QStringList, bursts);
        QFETCH(int, reads);
        int count = 0;
        platform::LockKeyWatch watch([&count] { ++count; });
        QCOMPARE(count, 0);
        runQueuedCalls();
        QCOMPARE(count, 1);  // the read at start

        for (const QString& burst : bursts) {
            for (const QString& kind : burst.split(QLatin1Char(' ')))
                deliver(kind);
            runQueuedCalls();
        }
        QCOMPARE(count, 1 + reads);
    }

    void noReadAfterTheWatchIsGone()
    {
        int count = 0;
        {
            platform::LockKeyWatch watch([&count] { ++count; });
            deliver(QStringLiteral("press"));
        }
        runQueuedCalls();
        deliver(QStringLiteral("press"));
        runQueuedCalls();
        QCOMPARE(count, 0);
    }

    // Key events as the Wayland platform delivers them: scan code and xkb modifier mask, where
    // Shift is 0x1, Lock 0x2, Control 0x4, Mod2 (Num Lock) 0x10 and Mod4 0x40. Each event is
    // "key:scancode:mask" with key caps, num, a or ctrl, and "-up" after it for the release;
    // scan code 0 is an event the program made itself. Each reaches the window and then its
    // widget, as a key event does.
    void lockStatesFromKeyEvents_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::newRow("no key yet") << QStringList{} << false << false;
        QTest::newRow("caps locked on its release") << QStringList{"caps:66:0x0", "caps-up:66:0x2"} << true << false;
        QTest::newRow("press before the lock shows nothing") << QStringList{"caps:66:0x0"} << false << false;
        // The unlock comes after the release: its event still carries the lock.
        QTest::newRow("caps unlocked on its release") << QStringList{"caps:66:0x2", "caps-up:66:0x2"} << false << false;
        QTest::newRow("num unlocked, caps stays") << QStringList{"num:77:0x12", "num-up:77:0x12"} << true << false;
        QTest::newRow("typing after the unlock") << QStringList{"caps:66:0x2", "caps-up:66:0x2", "a:38:0x0"} << false << false;
        QTest::newRow("num lock") << QStringList{"num:77:0x0", "num-up:77:0x10"} << false << true;
        QTest::newRow("both locks with shift held") << QStringList{"a:38:0x13"} << true << true;
        QTest::newRow("control and super are no locks") << QStringList{"ctrl:37:0x44"} << false << false;
        QTest::newRow("the latest event wins") << QStringList{"a:38:0x12", "caps-up:66:0x10"} << false << true;
        QTest::newRow("the program's own event keeps the state") << QStringList{"caps-up:66:0x2", "a:0:0x0"} << true << false;
    }

    void lockStatesFromKeyEvents()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, caps);
        QFETCH(bool, num);
        platform::LockKeysFromKeyEvents fromKeyEvents;
        QObject window;
        QObject widget;
        for (const QString& event : events) {
            const QStringList parts = event.split(QLatin1Char(':'));
            const bool release = parts[0].endsWith(QLatin1String("-up"));
            const QString name = parts[0].section(QLatin1Char('-'), 0, 0);
            const int key = name == QLatin1String("caps") ? Qt::Key_CapsLock
                          : name == QLatin1String("num")  ? Qt::Key_NumLock
                          : name == QLatin1String("ctrl") ? Qt::Key_Control
                                                          : Qt::Key_A;
            QKeyEvent keyEvent(release ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier, parts[1].toUInt(), 0,
                               parts[2].toUInt(nullptr, 16));
            QCoreApplication::sendEvent(&window, &keyEvent);
            QCoreApplication::sendEvent(&widget, &keyEvent);
        }
        const platform::LockKeyState state = fromKeyEvents.state();
        QCOMPARE(state.capsLock, caps);
        QCOMPARE(state.numLock, num);
        QCOMPARE(state.scrollLock, false);
    }
};

KIVREL_TEST_MAIN(TestLockKeyWatch)
#include "tst_lock_key_watch.moc"
