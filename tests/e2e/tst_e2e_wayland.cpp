// The real program on Wayland: weston runs nested in the test's X server (its X11 back end), so
// the program's window is seen in weston's window and xdotool's keys reach it through the
// compositor, as a user's would.

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

namespace {

constexpr int kCompositorWidth = 800;
constexpr int kCompositorHeight = 600;

bool isDark(QRgb p) { return qGray(p) < 80; }

// The words of text in the status bar's right half, where the lock panes lie, as the spans of
// columns holding dark pixels; the letters of one word stand closer than 6 columns.
QVector<std::pair<int, int>> lockPaneWords(const QImage& statusBar)
{
    QVector<std::pair<int, int>> words;
    for (int x = statusBar.width() / 2; x < statusBar.width(); ++x) {
        bool dark = false;
        for (int y = 0; y < statusBar.height() && !dark; ++y)
            dark = isDark(statusBar.pixel(x, y));
        if (!dark)
            continue;
        if (!words.isEmpty() && x - words.last().second < 6)
            words.last().second = x;
        else
            words.append({x, x});
    }
    return words;
}

QString describe(const QVector<std::pair<int, int>>& words)
{
    QStringList spans;
    for (const auto& [from, to] : words)
        spans << QStringLiteral("%1-%2").arg(from).arg(to);
    return QStringLiteral("words at x %1").arg(spans.isEmpty() ? QStringLiteral("(none)") : spans.join(QLatin1String(", ")));
}

}  // namespace

class TestE2eWayland : public ProgramTest {
    Q_OBJECT

    ChildProcess m_weston;
    QTemporaryDir m_westonFolder;  // its log
    QString m_westonWindow;
    QString m_socketPath;

    // Weston on the test's X server, its socket in the test's runtime folder, with no settings
    // of the user's: started by the first test that needs it and kept for the others, each of
    // which runs the program anew on it. Answers why it did not come up, or an empty string.
    QString startCompositor()
    {
        if (!m_westonWindow.isEmpty()) {
            activate(m_westonWindow);
            return {};
        }
        const QString socket = QStringLiteral("kivrel-e2e-wayland");
        m_socketPath = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + socket;
        const QString log = m_westonFolder.filePath(QStringLiteral("weston.log"));
        ChildOptions options;
        options.logPath = log.toStdString();
        const std::vector<std::string> argv{"weston", "--no-config", "--backend=x11-backend.so", "--use-pixman",
                                            "--socket=" + socket.toStdString(), "--idle-time=0",
                                            "--width=" + std::to_string(kCompositorWidth), "--height=" + std::to_string(kCompositorHeight)};
        if (!m_weston.start(argv, options))
            return QStringLiteral("weston could not be started");
        const bool up = waitFor([&] {
            // Its window carries no process id nor a plain title; its class names it.
            const QStringList found = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("^weston")})
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            m_westonWindow = found.size() == 1 ? found.first() : QString();
            return !m_westonWindow.isEmpty() && QFileInfo::exists(m_socketPath);
        });
        if (!up) {
            m_westonWindow.clear();
            m_weston.stop();
            QFile file(log);
            file.open(QIODevice::ReadOnly);
            return QStringLiteral("weston did not come up: %1").arg(QString::fromLocal8Bit(file.readAll()));
        }
        // X keyboard focus on weston's window, so xdotool's keys go through it.
        activate(m_westonWindow);
        return {};
    }

    // The status bar: the rows between the view and the bottom of weston's window.
    QRect statusBar(const QRect& view) const
    {
        const QRect output = windowGeometry(m_westonWindow);
        return QRect(view.left(), view.bottom() + 1, view.width(), output.bottom() - view.bottom());
    }

    QVector<std::pair<int, int>> waitForWords(const QRect& statusBar, int count) const
    {
        QVector<std::pair<int, int>> words;
        waitFor([&] { return (words = lockPaneWords(grab(statusBar))).size() == count; });
        return words;
    }

    // The program on the compositor, with the line named by device.
    void startOnCompositor(const QString& device)
    {
        m_kivrel->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        m_kivrel->setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), m_socketPath);
        m_kivrel->start({QStringLiteral("--port=%1").arg(device)});
    }

private slots:
    void cleanupTestCase() { m_weston.stop(); }

    // Whatever the line's state, the window comes up maximized and stays up: a message that
    // does not fit the first width must not make the window resize itself while maximized,
    // which the compositor ends the program for.
    void staysUpMaximizedInEveryLineState_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("line open") << QStringLiteral("open");
        QTest::newRow("missing device") << QStringLiteral("missing");
        QTest::newRow("line in use") << QStringLiteral("in use");
    }

    void staysUpMaximizedInEveryLineState()
    {
        QFETCH(QString, line);
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed (tools/install-deps.sh --tests)");
        const QString problem = startCompositor();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QString device = QString::fromStdString(m_pty->slavePath());
        int holder = -1;
        const auto letGo = qScopeGuard([&] {
            if (holder >= 0)
                ::close(holder);
        });
        if (line == QLatin1String("missing")) {
            device = QDir(m_kivrel->folder()).filePath(QStringLiteral("ttyMISSING"));
        } else if (line == QLatin1String("in use")) {
            // Another program reading the line holds it by an exclusive lock.
            holder = ::open(m_pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);
        }
        startOnCompositor(device);
        const auto stopProgramFirst = qScopeGuard([&] { m_kivrel->stop(); });

        // Maximized in weston's output: the view spans its width, less the window's border.
        const QRect output = windowGeometry(m_westonWindow);
        const std::optional<QRect> view = waitForView(m_westonWindow);
        QVERIFY2(view, qPrintable(m_kivrel->output()));
        QVERIFY2(view->width() >= output.width() - 2 * 8, qPrintable(QStringLiteral("view %1 wide in an output %2 wide").arg(view->width()).arg(output.width())));
        const QString expected = line == QLatin1String("open") ? QStringLiteral(": open at ") : QStringLiteral(": ") + (line == QLatin1String("missing") ? QStringLiteral("not found") : QStringLiteral("in use"));
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(expected); }), qPrintable(m_kivrel->output()));

        QTest::qWait(2000);
        QVERIFY2(m_kivrel->process().state() == QProcess::Running, qPrintable(m_kivrel->output()));
        QCOMPARE(waitForView(m_westonWindow), view);
    }


    // With the platform named, or chosen by Qt because only a Wayland display is given (an empty
    // variable counts as unset for Qt, for Xlib and for the program's display check), the trace
    // shows what the line sent and the lock panes follow the keys. The display is named by its
    // socket's path, or as a session names it: relative to the runtime folder.
    void drawsAndShowsTheLockKeys_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("xDisplay");
        QTest::addColumn<bool>("relativeName");
        QTest::newRow("QT_QPA_PLATFORM=wayland") << QStringLiteral("wayland") << qEnvironmentVariable("DISPLAY") << false;
        QTest::newRow("only WAYLAND_DISPLAY") << QString() << QString() << true;
    }

    void drawsAndShowsTheLockKeys()
    {
        QFETCH(QString, platform);
        QFETCH(QString, xDisplay);
        QFETCH(bool, relativeName);
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed (tools/install-deps.sh --tests)");
        const QString problem = startCompositor();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        m_kivrel->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), platform);
        m_kivrel->setEnvironment(QStringLiteral("DISPLAY"), xDisplay);
        if (relativeName) {
            const QFileInfo socket(m_socketPath);
            m_kivrel->setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), socket.path());
            m_kivrel->setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), socket.fileName());
        } else {
            m_kivrel->setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), m_socketPath);
        }
        m_kivrel->start({QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath()))});
        const auto stopProgramFirst = qScopeGuard([&] { m_kivrel->stop(); });

        // Its window is inside weston's, none of its own on the X server.
        const std::optional<QRect> view = waitForView(m_westonWindow);
        QVERIFY2(view, qPrintable(m_kivrel->output()));
        QCOMPARE(m_kivrel->windows(QStringLiteral(".")), QStringList());

        const QByteArray bytes = QByteArray(60, char(0x20)) + QByteArray(60, char(0xC0)) + QByteArray(60, char(0x70));
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));
        const Trace trace = ringAfter(QVector<unsigned char>(ringLengthFor(view->size()), 0), bytes);
        const QString mismatch = waitForTrace(*view, trace, QStringLiteral("e2e-wayland-trace"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The panes start blank. Caps Lock lights the first, Num Lock the second beside it; each
        // goes out again on its own key (the unlock comes after the key's release). Whatever
        // happens, the locks are left off for the next test.
        const QRect bar = statusBar(*view);
        bool capsOn = false, numOn = false;
        const auto locksOff = qScopeGuard([&] {
            if (capsOn)
                keys({QStringLiteral("Caps_Lock")});
            if (numOn)
                keys({QStringLiteral("Num_Lock")});
        });
        QVERIFY2(waitForWords(bar, 0).isEmpty(), qPrintable(describe(lockPaneWords(grab(bar)))));
        keys({QStringLiteral("Caps_Lock")});
        capsOn = true;
        const QVector<std::pair<int, int>> caps = waitForWords(bar, 1);
        QVERIFY2(caps.size() == 1, qPrintable(QStringLiteral("after Caps Lock on: ") + describe(caps)));
        keys({QStringLiteral("Num_Lock")});
        numOn = true;
        const QVector<std::pair<int, int>> both = waitForWords(bar, 2);
        QVERIFY2(both.size() == 2 && both.first() == caps.first(), qPrintable(QStringLiteral("after Num Lock on: ") + describe(both)));
        keys({QStringLiteral("Caps_Lock")});
        capsOn = false;
        const QVector<std::pair<int, int>> num = waitForWords(bar, 1);
        QVERIFY2(num.size() == 1 && num.first() == both.last(), qPrintable(QStringLiteral("after Caps Lock off: ") + describe(num)));
        keys({QStringLiteral("Num_Lock")});
        numOn = false;
        const QVector<std::pair<int, int>> none = waitForWords(bar, 0);
        QVERIFY2(none.isEmpty(), qPrintable(QStringLiteral("after Num Lock off: ") + describe(none)));
    }
};

KIVREL_E2E_MAIN(TestE2eWayland)
#include "tst_e2e_wayland.moc"
