// The end of a session: logout, shutdown, Ctrl+C and the X server going away end the program
// cleanly, and the files opened in the session stay in the recent-file list.

#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "E2eHarness.h"

using namespace e2e;

namespace {

QString writeCapture(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray(400, 'H') + QByteArray(300, '\x60'));
    return path;
}

QString firstRecentFile(const QString& settingsFile)
{
    return QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("Recent File List/File1")).toString();
}

void rememberRecentFile(const QString& settingsFile, const QString& path)
{
    QSettings(settingsFile, QSettings::IniFormat).setValue(QStringLiteral("Recent File List/File1"), path);
}

// The lock files of device that a program holding it open leaves in the usual lock folders:
// "LCK.." and the device's path without "/dev/", each "/" made "_".
QStringList portLockFiles(const QString& device)
{
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    for (const char* folder : {"/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp"}) {
        const QString path = QLatin1String(folder) + QStringLiteral("/LCK..") + name;
        if (QFileInfo::exists(path))
            found << path;
    }
    return found;
}

// The process id a lock file names on its first line.
qint64 lockOwner(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : -1;
}

// Whether the terminal is in exclusive mode, which keeps every later opener but root out: a
// refused open counts as exclusive.
bool exclusiveMode(const QString& device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    int exclusive = 0;
    const bool asked = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    ::close(fd);
    return !asked || exclusive != 0;
}

// An X server of the test's own, so that it can go away under the program.
class PrivateXServer {
public:
    PrivateXServer()
    {
        m_process.setChildProcessModifier(DieWithParent);
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
        waitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 15000);
        if (m_process.canReadLine())
            m_display = QLatin1Char(':') + QString::fromLatin1(m_process.readLine().trimmed());
    }

    ~PrivateXServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString display() const { return m_display; }
    bool shows(const QString& title)
    {
        return tool(QStringLiteral("xwininfo"), {QStringLiteral("-display"), m_display, QStringLiteral("-root"), QStringLiteral("-tree")}).contains(title);
    }
    void vanish()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QString m_display;
};

}  // namespace

class TestE2eSessionEnd : public ProgramTest {
    Q_OBJECT

    QString startWith(const QString& file)
    {
        m_kivrel->start({QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath())), file});
        return m_kivrel->waitForWindow(QStringLiteral("^%1 - kivrel$").arg(QRegularExpression::escape(QFileInfo(file).fileName())));
    }

private slots:
    void endSignalEndsAsExitDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void endSignalEndsAsExitDoes()
    {
        QFETCH(int, signal);
        const QString path = writeCapture(m_kivrel->folder(), QStringLiteral("session.bin"));
        const QString window = startWith(path);
        QVERIFY2(!window.isEmpty(), qPrintable(m_kivrel->output()));
        // The list is written as soon as it changes, not only at the end.
        QTRY_COMPARE_WITH_TIMEOUT(firstRecentFile(m_kivrel->settingsFile()), path, kWaitMs);
        // The capture named at the start keeps the line let go; Connect reads it.
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(QLatin1String("Disconnected - showing session.bin")); }),
                 qPrintable(m_kivrel->output()));
        activate(window);
        keys({QStringLiteral("ctrl+d")});

        const QString device = QString::fromStdString(m_pty->slavePath());
        const qint64 pid = m_kivrel->process().processId();
        QStringList locks;
        QVERIFY2(waitFor([&] { return !(locks = portLockFiles(device)).isEmpty(); }), "no lock file while the program holds the port");
        QCOMPARE(lockOwner(locks.first()), pid);

        QVERIFY(QFile::remove(m_kivrel->settingsFile()));
        QCOMPARE(::kill(pid_t(pid), signal), 0);
        QVERIFY2(m_kivrel->waitForExit(), "the program runs on after the signal");
        QCOMPARE(m_kivrel->process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_kivrel->process().exitCode() == 0, qPrintable(m_kivrel->output()));
        // Written again at the end, as Exit writes it.
        QCOMPARE(firstRecentFile(m_kivrel->settingsFile()), path);
        // The port was let go: no lock file is left to keep others, or the next run, out.
        QCOMPARE(portLockFiles(device), QStringList());
    }

    // Qt ends the process from inside the event loop when the display connection breaks; the
    // program must not crash on its way out, and lets go of its port.
    void displayGoesAway()
    {
        PrivateXServer server;
        QVERIFY2(!server.display().isEmpty(), "Xvfb did not start");
        m_kivrel->setEnvironment(QStringLiteral("DISPLAY"), server.display());
        // A file opened in an earlier session: a capture named at the start would keep the line let go.
        const QString path = writeCapture(m_kivrel->folder(), QStringLiteral("display.bin"));
        rememberRecentFile(m_kivrel->settingsFile(), path);
        m_kivrel->start({QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath()))});
        QVERIFY2(waitFor([&] { return server.shows(QStringLiteral("\"Untitled - kivrel\"")); }), qPrintable(m_kivrel->output()));
        QTest::qWait(300);  // a few ticks of painting

        const QString device = QString::fromStdString(m_pty->slavePath());
        QVERIFY2(waitFor([&] { return !portLockFiles(device).isEmpty(); }), "no lock file while the program holds the port");

        server.vanish();
        QVERIFY2(m_kivrel->waitForExit(), "the program runs on without its display");
        QVERIFY2(m_kivrel->process().exitStatus() == QProcess::NormalExit, qPrintable(m_kivrel->output()));
        QCOMPARE(firstRecentFile(m_kivrel->settingsFile()), path);
        // The port was let go on this way out too.
        QCOMPARE(portLockFiles(device), QStringList());
        QVERIFY(!exclusiveMode(device));
    }

    // The Wayland compositor going away: Qt ends the process at once on its own, and the program
    // still lets go of its port first, as Exit does.
    void compositorGoesAway()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed (tools/install-deps.sh --tests)");
        const QString runtime = QDir(m_kivrel->folder()).filePath(QStringLiteral("runtime"));
        const QString socket = QStringLiteral("kivrel-e2e-compositor");
        ChildProcess weston;
        ChildOptions options;
        options.environment = {"XDG_RUNTIME_DIR=" + runtime.toStdString()};
        options.logPath = QDir(m_kivrel->folder()).filePath(QStringLiteral("weston.log")).toStdString();
        QVERIFY(weston.start({"weston", "--no-config", "--backend=headless-backend.so", "--socket=" + socket.toStdString(), "--idle-time=0"}, options));
        QVERIFY2(waitFor([&] { return QFileInfo::exists(runtime + QLatin1Char('/') + socket); }), "weston did not come up");

        m_kivrel->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        m_kivrel->setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), socket);
        const QString path = writeCapture(m_kivrel->folder(), QStringLiteral("compositor.bin"));
        rememberRecentFile(m_kivrel->settingsFile(), path);
        const QString device = QString::fromStdString(m_pty->slavePath());
        m_kivrel->start({QStringLiteral("--port=%1").arg(device)});
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(QLatin1String(": open at ")); }), qPrintable(m_kivrel->output()));
        QVERIFY2(!portLockFiles(device).isEmpty(), "no lock file while the program holds the port");
        QVERIFY(exclusiveMode(device));
        QTest::qWait(300);  // a few ticks of painting

        QCOMPARE(::kill(weston.pid(), SIGKILL), 0);
        QVERIFY2(m_kivrel->waitForExit(), "the program runs on without its compositor");
        QVERIFY2(m_kivrel->process().exitStatus() == QProcess::NormalExit, qPrintable(m_kivrel->output()));
        QCOMPARE(firstRecentFile(m_kivrel->settingsFile()), path);
        QCOMPARE(portLockFiles(device), QStringList());
        QVERIFY(!exclusiveMode(device));
    }
};

KIVREL_E2E_MAIN(TestE2eSessionEnd)
#include "tst_e2e_session_end.moc"
