// The lock-key panes are read when the lock states may have changed for this program, not on a timer.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

#include "platform/LockKeyWatch.h"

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
};

QTEST_MAIN(TestLockKeyWatch)
#include "tst_lock_key_watch.moc"
