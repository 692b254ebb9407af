#include <QtTest>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "Deadline.h"
#include "PortTicks.h"
#include "PseudoTerminalLine.h"
#include "TestMain.h"
#include "acquisition/ComPort.h"
#include "acquisition/PortNames.h"

namespace {


double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 256);
    return bytes;
}

bool send(PseudoTerminal& pty, const QByteArray& bytes) { return SendAndSettle(pty, bytes, kDeadlineMs); }

QString path(const PseudoTerminal& pty) { return SlavePath(pty); }

// Polls until the port noticed that its device went away.
bool waitUntilGone(CComPort& port)
{
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(kDeadlineMs);
    while (!deadline.hasExpired()) {
        tick(port, &data);
        const LineFault fault = port.GetLineStatus(0).fault;
        if (fault == LineFault::Disconnected || fault == LineFault::TerminalClosed)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// Opens pseudo-terminals until one gets the given path. The kernel hands out the lowest free
// number, so holding the lower ones leads there; a higher number means somebody else holds it
// for now (other programs open terminals all the time), and it is asked for again shortly.
std::unique_ptr<PseudoTerminal> terminalAt(const std::string& wanted)
{
    const auto number = [](const std::string& slave) { return QString::fromStdString(slave).section('/', -1).toInt(); };
    std::vector<std::unique_ptr<PseudoTerminal>> lower;
    QDeadlineTimer deadline(kDeadlineMs);
    while (!deadline.hasExpired() && lower.size() < 1000) {
        auto pty = std::make_unique<PseudoTerminal>();
        if (!pty->isOpen())
            return nullptr;
        if (pty->slavePath() == wanted)
            return pty;
        if (number(pty->slavePath()) < number(wanted))
            lower.push_back(std::move(pty));
        else
            QThread::msleep(1);
    }
    return nullptr;
}

// Where this program writes its lock for a terminal: "LCK.." and the path after /dev/, each "/"
// made "_" (LCK..pts_3). Empty where the lock folder may not be written, and no lock is taken.
QByteArray ownLockPath(const PseudoTerminal& pty)
{
    if (access("/run/lock", W_OK) != 0)
        return {};
    return "/run/lock/LCK.." + QByteArray::fromStdString(pty.slavePath()).mid(5).replace('/', '_');
}

// This process has the device at path open (a descriptor that only names it, O_PATH, aside).
bool holdsDevice(const std::string& path)
{
    const QString device = QString::fromStdString(path);
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& entry : descriptors.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = entry.symLinkTarget();
        if (target != device && !target.startsWith(device + ' '))
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + entry.fileName());
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "pos:\t0\nflags:\t0100002\n..."
        const QString flags = QString::fromLatin1(info.readAll()).section(QLatin1Char('\n'), 1, 1).section(QLatin1Char('\t'), 1);
        if (!(flags.toUInt(nullptr, 8) & O_PATH))
            return true;
    }
    return false;
}

termios settingsOf(const std::string& device)
{
    termios tio{};
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        tcgetattr(fd, &tio);
        ::close(fd);
    }
    return tio;
}

QByteArray bytesOf(const termios& tio) { return QByteArray(reinterpret_cast<const char*>(&tio), sizeof tio); }

// A terminal program in a process of its own: it opens the device, takes its exclusive mode and,
// if asked, writes its lock file, until it is killed with SIGKILL (and lets go of nothing).
class HolderProcess {
public:
    HolderProcess(const std::string& device, const QByteArray& lockPath) : m_lockPath(lockPath)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        char content[16];
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            bool held = fd >= 0 && ioctl(fd, TIOCEXCL) == 0;
            if (held && !lockPath.isEmpty()) {
                const int size = std::snprintf(content, sizeof content, "%10d\n", int(getpid()));
                const int lock = ::open(lockPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                held = lock >= 0 && ::write(lock, content, size_t(size)) == size;
            }
            const char answer = held ? '1' : '0';
            if (::write(ready[1], &answer, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        ::close(ready[1]);
        char answer = '0';
        m_held = m_pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~HolderProcess()
    {
        kill();
        // Its lock, unless taken over since.
        QFile lock(QString::fromLocal8Bit(m_lockPath));
        if (!m_lockPath.isEmpty() && lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed() == QByteArray::number(m_killed))
            QFile::remove(lock.fileName());
    }

    bool held() const { return m_held; }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_killed = m_pid;
        m_pid = -1;
    }

private:
    QByteArray m_lockPath;
    pid_t m_pid = -1;
    pid_t m_killed = -1;
    bool m_held = false;
};

// Ticks until the port has taken up its line, as the program's retries would.
bool waitUntilOpen(CComPort& port)
{
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(kDeadlineMs);
    while (port.GetLineStatus(0).fault != LineFault::None && !deadline.hasExpired()) {
        QTest::qWait(20);
        tick(port, &data);
    }
    return port.GetLineStatus(0).fault == LineFault::None;
}

// Another program's hold on a device, taken the ways serial tools on Linux take one. A lock
// file is written the way terminal programs write it ("%10d\n" with the PID of a live process),
// named after the device or after the name the program was given.
class OtherHolder {
public:
    enum Kind { ExclusiveFlock, ExclusiveMode, LockFile };

    OtherHolder(Kind kind, const std::string& device, const QString& lockName = {}) : m_kind(kind)
    {
        if (kind == LockFile) {
            // The name every tool derives from the device: "LCK.." and the path after /dev/
            // with each "/" made "_" (LCK..pts_3).
            QString name = lockName;
            if (name.isEmpty())
                name = QString::fromStdString(device).mid(5).replace('/', '_');
            m_lockPath = QFile::encodeName(QStringLiteral("/run/lock/LCK..") + name);
            m_holder = fork();
            if (m_holder == 0) {
                pause();
                _exit(0);
            }
            const QByteArray content = QByteArray::number(m_holder).rightJustified(10, ' ') + '\n';
            const int fd = ::open(m_lockPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            m_held = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
            if (fd >= 0)
                ::close(fd);
            return;
        }
        m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        m_held = kind == ExclusiveFlock ? flock(m_fd, LOCK_EX | LOCK_NB) == 0 : ioctl(m_fd, TIOCEXCL) == 0;
    }
    ~OtherHolder() { release(); }

    bool held() const { return m_held; }

    // What a reading holder takes off the line.
    QByteArray drain()
    {
        char buffer[256];
        const ssize_t n = m_fd >= 0 ? ::read(m_fd, buffer, sizeof buffer) : -1;
        return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
    }

    void release()
    {
        if (m_fd >= 0) {
            if (m_kind == ExclusiveMode)
                ioctl(m_fd, TIOCNXCL);
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_held && m_kind == LockFile)
            unlink(m_lockPath.constData());
        if (m_holder > 0) {
            kill(m_holder, SIGKILL);
            waitpid(m_holder, nullptr, 0);
            m_holder = -1;
        }
        m_held = false;
    }

private:
    Kind m_kind;
    int m_fd = -1;
    QByteArray m_lockPath;
    pid_t m_holder = -1;
    bool m_held = false;
};

}  // namespace

class TestComPort : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        m_pty = OpenPseudoTerminal(PtyRole::Com1);
        if (!m_pty)
            QSKIP(kNoPseudoTerminals);
    }

    void cleanup()
    {
        for (const char* name : {"COM1", "COM2", "COM3"}) {
            SetPortDevice(name, {});
            SetPortBaudRate(name, 0);
            SetPortFraming(name, {});
        }
    }

    void defaultDeviceNames()
    {
        SetPortDevice("COM1", {});
        QCOMPARE(SerialDeviceForPortName("COM1"), QString("/dev/ttyS0"));
        QCOMPARE(SerialDeviceForPortName("COM2"), QString("/dev/ttyS1"));
        QCOMPARE(SerialBaudRateForPortName("COM1"), 9600);
    }

    // A name without a slash is the device of that name under /dev, COMn is /dev/ttyS(n-1); any
    // other relative path is taken from the current folder (here /tmp) when it is given, not when
    // it is used. A network line's address stays as given.
    void mappedDeviceNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("device");
        QTest::newRow("absolute") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("bare name") << "ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("relative") << "./ttyV0" << "/tmp/ttyV0";
        QTest::newRow("relative, in a folder") << "links/../ttyV0" << "/tmp/ttyV0";
        QTest::newRow("COM2") << "COM2" << "/dev/ttyS1";
        QTest::newRow("com1") << "com1" << "/dev/ttyS0";
        QTest::newRow("COM10") << "COM10" << "/dev/ttyS9";
        QTest::newRow("COM0, no port name") << "COM0" << "/dev/COM0";
        QTest::newRow("network line") << "tcp://localhost:4000" << "tcp://localhost:4000";
        QTest::newRow("network line, RFC 2217") << "rfc2217://10.0.0.7:2217" << "rfc2217://10.0.0.7:2217";
    }

    void mappedDeviceNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, device);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent("/tmp"));
        SetPortDevice("COM1", given);
        QVERIFY(QDir::setCurrent("/"));
        QCOMPARE(SerialDeviceForPortName("COM1"), device);
        QDir::setCurrent(before);
    }

    void readsWhatArrived()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): open at 9600 baud 8N1").arg(path(*m_pty)));
        const QByteArray sent("\x05\x00\xff\x10\x80", 5);  // a 0x00 byte is data like any other
        QVERIFY(send(*m_pty, sent));

        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 5);
        QVERIFY(data != nullptr);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 5), sent);
        QCOMPARE(data[5], 0);

        unsigned char* const before = data;
        QCOMPARE(port.ReadAvailable(&data, 0), 0);  // nothing waiting: pointer untouched
        QCOMPARE(data, before);
    }

    void takesAtMost1024PerCall()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const QByteArray sent = pattern(1500);
        QVERIFY(send(*m_pty, sent));

        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 1024);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 1024), sent.left(1024));
        QCOMPARE(port.ReadAvailable(&data, 0), 476);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 476), sent.mid(1024));
    }

    // The rate the port was given is the rate the terminal is set to; 8N1 whatever the rate.
    void lineRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("expected");
        QTest::newRow("default") << 0 << 9600;
        QTest::newRow("115200") << 115200 << 115200;
        QTest::newRow("921600") << 921600 << 921600;
        QTest::newRow("250000, no named rate") << 250000 << 250000;
    }

    void lineRate()
    {
        QFETCH(int, rate);
        QFETCH(int, expected);
        SetPortBaudRate("COM1", rate);
        CComPort port;
        QVERIFY(port.OpenPort(0));
        QCOMPARE(m_pty->lineRate(), expected);
        QCOMPARE(port.GetLineStatus(0).baudRate, expected);
    }

    // Each way a port fails to open leaves the slot free (read answers -1, a later open tries
    // again) and names its cause.
    void openFailures_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing path") << "$DIR/ttyMISSING" << "$DIR/ttyMISSING" << int(LineFault::NotFound) << "not found";
        QTest::newRow("missing folder") << "/nonexistent/ttyKIVREL" << "/nonexistent/ttyKIVREL" << int(LineFault::NotFound) << "not found";
        QTest::newRow("dangling link") << "$DIR/dangling" << "$DIR/dangling" << int(LineFault::NotFound) << "not found";
        QTest::newRow("/dev/null") << "/dev/null" << "/dev/null" << int(LineFault::NotSerial) << "not a serial device";
        QTest::newRow("regular file") << "$DIR/file" << "$DIR/file" << int(LineFault::NotSerial) << "not a serial device";
        QTest::newRow("folder") << "$DIR" << "$DIR" << int(LineFault::NotSerial) << "not a serial device";
        QTest::newRow("held by another reader") << "$PTY" << "$PTY" << int(LineFault::InUse) << "in use by another program";
        // Looked for under /dev, not in the current folder (which holds a "null" file here).
        QTest::newRow("bare name") << "null" << "/dev/null" << int(LineFault::NotSerial) << "not a serial device";
        QTest::newRow("bare name, missing") << "file" << "/dev/file" << int(LineFault::NotFound) << "not found";
        QTest::newRow("relative path") << "./file" << "$DIR/file" << int(LineFault::NotSerial) << "not a serial device";
    }

    void openFailures()
    {
        QFETCH(QString, device);
        QFETCH(QString, shown);
        QFETCH(int, fault);
        QFETCH(QString, cause);
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a device");
        file.close();
        QFile::remove(m_dir.filePath("dangling"));
        QVERIFY(QFile::link(m_dir.filePath("nowhere"), m_dir.filePath("dangling")));
        QFile null(m_dir.filePath("null"));
        QVERIFY(null.open(QIODevice::WriteOnly));
        null.close();
        device.replace("$DIR", m_dir.path()).replace("$PTY", path(*m_pty));
        shown.replace("$DIR", m_dir.path()).replace("$PTY", path(*m_pty));

        CComPort holder;
        if (fault == int(LineFault::InUse))
            QVERIFY(holder.OpenPort(0));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        SetPortDevice("COM1", device);
        QDir::setCurrent(before);
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        unsigned char marker = 0;
        unsigned char* data = &marker;
        QCOMPARE(port.ReadAvailable(&data, 0), -1);
        QCOMPARE(data, &marker);
        const LineStatus status = port.GetLineStatus(0);
        QCOMPARE(int(status.fault), fault);
        QCOMPARE(DescribeLine(status), QStringLiteral("COM1 (%1): %2").arg(shown, cause));

        // The slot stayed free: a later call tries again.
        PseudoTerminal other;
        SetPortDevice("COM1", path(other));
        QVERIFY(port.OpenPort(0));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
    }

    // The causes that cannot be brought about here, as the user reads them.
    void describeLine_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("text");
        QTest::newRow("no access, group to join") << int(LineFault::PermissionDenied) << "dialout"
                                                  << "COM1 (/dev/ttyUSB0): permission denied - add your user to the dialout group";
        QTest::newRow("no access, root's device") << int(LineFault::PermissionDenied) << "root" << "COM1 (/dev/ttyUSB0): permission denied";
        QTest::newRow("rate refused") << int(LineFault::SettingsRefused) << ""
                                      << "COM1 (/dev/ttyUSB0): the driver refused 115200 baud 8N1 - reading with its own settings";
        QTest::newRow("other refusal") << int(LineFault::OpenFailed) << "Input/output error"
                                       << "COM1 (/dev/ttyUSB0): cannot be opened: Input/output error";
    }

    void describeLine()
    {
        QFETCH(int, fault);
        QFETCH(QString, detail);
        QFETCH(QString, text);
        QCOMPARE(DescribeLine({LineFault(fault), "COM1", "/dev/ttyUSB0", 115200, detail}), text);
    }

    void permissionDenied()
    {
        if (geteuid() == 0)
            QSKIP("root may open any device: access cannot be refused here");
        QVERIFY(chmod(m_pty->slavePath().c_str(), 0) == 0);
        struct stat info {};
        QVERIFY(stat(m_pty->slavePath().c_str(), &info) == 0);
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        const LineStatus status = port.GetLineStatus(0);
        QCOMPARE(status.fault, LineFault::PermissionDenied);
        // The hint names the group that owns the device (tty for a pseudo-terminal).
        const QString text = DescribeLine(status);
        QVERIFY2(text.startsWith(QStringLiteral("COM1 (%1): permission denied").arg(path(*m_pty))), qPrintable(text));
    }

    void secondOpenKeepsWaitingBytes()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        QVERIFY(send(*m_pty, "abc"));
        QVERIFY(port.OpenPort(0));  // already open: no purge
        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 0), 3);
    }

    void otherIndicesShareSlotOne()
    {
        PseudoTerminal com3;
        SetPortDevice("COM2", path(*m_pty));
        SetPortDevice("COM3", path(com3));

        CComPort port;
        QVERIFY(port.OpenPort(1));
        QVERIFY(port.OpenPort(2));  // slot 1 is taken: nothing opened for COM3
        CComPort other;
        QVERIFY(other.OpenPort(2));  // so COM3 is still free

        QVERIFY(send(*m_pty, "xy"));
        unsigned char* data = nullptr;
        QCOMPARE(port.ReadAvailable(&data, 2), 2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(data), 2), QByteArray("xy"));
        QCOMPARE(port.ReadAvailable(&data, 0), -1);  // slot 0 was never opened
    }

    // A port that did not open tries again once a retry interval has passed since its last try,
    // not before, however often it is asked.
    void retriesOnceAnIntervalHasPassed()
    {
        const QString link = m_dir.filePath("ttyLATE");
        QFile::remove(link);
        SetPortDevice("COM1", link);
        qint64 now = 1000;
        CComPort port([&now] { return now; });
        QVERIFY(!port.OpenPort(0));
        QVERIFY(QFile::link(path(*m_pty), link));  // plugged in just after the first try

        unsigned char* data = nullptr;
        now = 1499;
        QCOMPARE(tick(port, &data), -1);
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::NotFound);
        now = 1500;
        QCOMPARE(tick(port, &data), 0);
        QVERIFY(port.HoldsPort(0));
    }

    void vanishedDeviceStaysIdle()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        m_pty->close();  // the adapter is pulled out
        QVERIFY(waitUntilGone(port));

        unsigned char* data = nullptr;
        const double cpuBefore = cpuSeconds();
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(50);
            QCOMPARE(tick(port, &data), 0);
        }
        // A port that re-reports its error would burn the whole half second; a loaded machine
        // gives this process less CPU time, never more.
        QVERIFY2(cpuSeconds() - cpuBefore < 0.25, "the event loop spins on a vanished device");
    }

    // A vanished pseudo-terminal's number goes to the next terminal opened, which is somebody
    // else's: it is not taken up, neither by its own name nor through a link that still leads
    // there. The cause names what happened.
    void vanishedPseudoTerminalIsNotTakenUpAgain_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("cause");
        QTest::newRow("by its name") << false << "the pseudo-terminal was closed";
        QTest::newRow("through a link") << true << "disconnected, waiting for it to come back";
    }

    void vanishedPseudoTerminalIsNotTakenUpAgain()
    {
        QFETCH(bool, throughLink);
        QFETCH(QString, cause);
        const std::string slave = m_pty->slavePath();
        QString device = path(*m_pty);
        if (throughLink) {
            device = m_dir.filePath("ttyLINK");
            QFile::remove(device);
            QVERIFY(QFile::link(path(*m_pty), device));
        }
        SetPortDevice("COM1", device);
        CComPort port(RetryAtEveryTick());
        QVERIFY(port.OpenPort(0));
        m_pty->close();
        QVERIFY(waitUntilGone(port));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): %2").arg(device, cause));

        // Several retries pass while the number is somebody else's.
        std::unique_ptr<PseudoTerminal> next = terminalAt(slave);
        QVERIFY2(next, "the terminal's number never came free again");
        QVERIFY(send(*next, "mine"));
        unsigned char* data = nullptr;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tick(port, &data), 0);
        QCOMPARE(next->pendingOnSlave(), 4);
        QCOMPARE(port.GetLineStatus(0).fault, throughLink ? LineFault::Disconnected : LineFault::TerminalClosed);
    }

    // Virtual serial tools point their link at a new terminal when the old one went: that one
    // is taken up, without losing what it sent meanwhile. A device that shows up under the
    // link before the port first opened is taken up by a later open.
    void deviceComesBackThroughItsLink()
    {
        const QString link = m_dir.filePath("ttyKIVREL");
        QFile::remove(link);
        SetPortDevice("COM1", link);
        CComPort port(RetryAtEveryTick());
        QVERIFY(!port.OpenPort(0));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::NotFound);
        QVERIFY(QFile::link(path(*m_pty), link));
        QVERIFY(port.OpenPort(0));

        m_pty->close();
        QVERIFY(waitUntilGone(port));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): disconnected, waiting for it to come back").arg(link));

        PseudoTerminal replugged;
        QFile::remove(link);
        QVERIFY(QFile::link(path(replugged), link));
        QVERIFY(replugged.write("back"));
        QCOMPARE(readUntil(port, 4), QByteArray("back"));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
    }

    // A line another program holds, by any of the holds serial tools take, is in use: it is not
    // opened, nothing is read from it, and it is taken up once the other lets go. A lock file
    // counts under the name the other program was given (a link's) as under the device's.
    // Another reader of this program holds it by the device's real path, whichever name each used.
    void sharedLine_data()
    {
        QTest::addColumn<int>("holder");  // an OtherHolder::Kind, or -1 for a reader of ours
        QTest::addColumn<bool>("holderThroughLink");  // for a lock file: named after the link
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("exclusive flock, reading") << int(OtherHolder::ExclusiveFlock) << false << false;
        QTest::newRow("exclusive flock, through a link") << int(OtherHolder::ExclusiveFlock) << false << true;
        QTest::newRow("exclusive mode") << int(OtherHolder::ExclusiveMode) << false << false;
        QTest::newRow("lock file") << int(OtherHolder::LockFile) << false << false;
        QTest::newRow("lock file, through a link") << int(OtherHolder::LockFile) << false << true;
        QTest::newRow("lock file named after the link") << int(OtherHolder::LockFile) << true << false;
        QTest::newRow("lock file named after the link, through it") << int(OtherHolder::LockFile) << true << true;
        QTest::newRow("ours through a link, then by path") << -1 << true << false;
        QTest::newRow("ours by path, then through a link") << -1 << false << true;
    }

    void sharedLine()
    {
        QFETCH(int, holder);
        QFETCH(bool, holderThroughLink);
        QFETCH(bool, throughLink);
        // Named for this run: lock files are the machine's, not the test's.
        const QString linkName = QStringLiteral("ttyV%1").arg(getpid());
        const QString link = m_dir.filePath(linkName);
        QFile::remove(link);
        QVERIFY(QFile::link(path(*m_pty), link));

        std::unique_ptr<OtherHolder> other;
        auto ours = std::make_unique<CComPort>(RetryAtEveryTick());
        if (holder >= 0) {
            other = std::make_unique<OtherHolder>(OtherHolder::Kind(holder), m_pty->slavePath(), holderThroughLink ? linkName : QString());
            QVERIFY(other->held());
        } else {
            SetPortDevice("COM1", holderThroughLink ? link : path(*m_pty));
            QVERIFY(ours->OpenPort(0));
        }
        const QString device = throughLink ? link : path(*m_pty);
        SetPortDevice("COM1", device);
        CComPort port(RetryAtEveryTick());
        QVERIFY(!port.OpenPort(0));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): in use by another program").arg(device));

        // Retries run while it is held; not a byte is taken from the holder.
        QVERIFY(m_pty->write("held"));
        unsigned char* data = nullptr;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tick(port, &data), -1);
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::InUse);
        if (holder == OtherHolder::ExclusiveFlock)
            QCOMPARE(other->drain(), QByteArray("held"));

        if (other)
            other->release();
        ours.reset();  // a port of ours lets go when it goes
        QVERIFY(waitUntilOpen(port));
        QVERIFY(m_pty->write("free"));
        QCOMPARE(readUntil(port, 4), QByteArray("free"));
    }

    // Letting go of a line frees it for others at once (lock file, flock, exclusive mode), by
    // ClosePort or by the port's end; after ClosePort the slot stays empty: no retry takes it up
    // again behind the user's back.
    void closePortLetsGoAtOnce_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("ClosePort") << false;
        QTest::newRow("port destroyed") << true;
    }

    void closePortLetsGoAtOnce()
    {
        QFETCH(bool, destroyed);
        auto port = std::make_unique<CComPort>(RetryAtEveryTick());
        QVERIFY(port->OpenPort(0));
        if (destroyed)
            port.reset();
        else
            port->ClosePort(0);
        OtherHolder flock(OtherHolder::ExclusiveFlock, m_pty->slavePath());
        QVERIFY(flock.held());
        flock.release();
        OtherHolder lock(OtherHolder::LockFile, m_pty->slavePath());
        QVERIFY(lock.held());
        lock.release();
        const int fd = ::open(m_pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        int exclusive = 1;
        QCOMPARE(ioctl(fd, TIOCGEXCL, &exclusive), 0);
        ::close(fd);
        QCOMPARE(exclusive, 0);
        if (destroyed)
            return;

        unsigned char* data = nullptr;
        QVERIFY(m_pty->write("after"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tick(*port, &data), -1);
        QVERIFY(!port->HoldsPort(0));
        QVERIFY(port->OpenPort(0));  // purges what came while it was let go, as any open does
        QVERIFY(m_pty->write("again"));
        QCOMPARE(readUntil(*port, 5), QByteArray("again"));
    }

    // A device that goes away is let go the moment that is seen, though nothing reads it (the
    // view reads no more, or another slot is shown): its lock file is not left to stand in the way
    // of whoever gets the terminal's number next. The state follows at the next read.
    void goneDeviceIsLetGoUnread()
    {
        const QByteArray lock = ownLockPath(*m_pty);
        CComPort port(RetryAtEveryTick());
        QVERIFY(port.OpenPort(0));
        QVERIFY(lock.isEmpty() || QFile::exists(QString::fromLocal8Bit(lock)));
        const std::string slave = m_pty->slavePath();
        m_pty->close();
        QTRY_VERIFY_WITH_TIMEOUT(!holdsDevice(slave), kDeadlineMs);  // the event loop runs; nothing reads
        QVERIFY(lock.isEmpty() || !QFile::exists(QString::fromLocal8Bit(lock)));
        QVERIFY(waitUntilGone(port));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::TerminalClosed);
    }

    // The terminal's settings found at the open (here unusual ones: 2400 baud, 2 stop bits,
    // canonical mode with echo and XON/XOFF) are what it has again after the close, by ClosePort
    // or by the port's end; meanwhile it is raw at the port's rate. A pseudo-terminal always
    // keeps 8 data bits without parity.
    void settingsGivenBack_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("ClosePort") << false;
        QTest::newRow("port destroyed") << true;
    }

    void settingsGivenBack()
    {
        QFETCH(bool, destroyed);
        const std::string slave = m_pty->slavePath();
        {
            const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(fd >= 0);
            termios tio{};
            QCOMPARE(tcgetattr(fd, &tio), 0);
            cfsetspeed(&tio, B2400);
            tio.c_cflag |= CSTOPB;
            tio.c_lflag |= ICANON | ECHO | ECHOE;
            tio.c_iflag |= ICRNL | IXON;
            tio.c_cc[VMIN] = 1;
            QCOMPARE(tcsetattr(fd, TCSANOW, &tio), 0);
            ::close(fd);
        }
        const termios before = settingsOf(slave);
        QCOMPARE(cfgetispeed(&before), speed_t(B2400));
        QVERIFY(before.c_lflag & ICANON);

        SetPortBaudRate("COM1", 115200);
        auto port = std::make_unique<CComPort>();
        QVERIFY(port->OpenPort(0));
        const termios during = settingsOf(slave);
        QCOMPARE(cfgetispeed(&during), speed_t(B115200));
        QCOMPARE(during.c_lflag & (ICANON | ECHO), tcflag_t(0));
        QCOMPARE(during.c_iflag & (ICRNL | IXON), tcflag_t(0));
        QCOMPARE(during.c_cflag & (CSIZE | CSTOPB), tcflag_t(CS8));
        QCOMPARE(int(during.c_cc[VMIN]), 0);

        if (destroyed)
            port.reset();
        else
            port->ClosePort(0);
        QCOMPARE(bytesOf(settingsOf(slave)), bytesOf(before));
    }

    // A framing the driver takes is in force and named in the state; one it does not take (a
    // pseudo-terminal keeps 8 data bits without parity) is refused, and the line read as it is.
    void framing_data()
    {
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("cause");
        QTest::newRow("8N2") << 8 << int(platform::Parity::None) << 2 << int(platform::FlowControl::None) << "open at 9600 baud 8N2";
        QTest::newRow("8N1 RTS/CTS") << 8 << int(platform::Parity::None) << 1 << int(platform::FlowControl::RtsCts)
                                     << "open at 9600 baud 8N1 RTS/CTS";
        QTest::newRow("7E1, refused") << 7 << int(platform::Parity::Even) << 1 << int(platform::FlowControl::None)
                                      << "the driver refused 9600 baud 7E1 - reading with its own settings";
    }

    void framing()
    {
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, flow);
        QFETCH(QString, cause);
        SetPortFraming("COM1", {dataBits, platform::Parity(parity), stopBits, platform::FlowControl(flow)});
        CComPort port;
        port.OpenPort(0);
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): %2").arg(path(*m_pty), cause));
        QVERIFY(m_pty->write("read"));
        QCOMPARE(readUntil(port, 4), QByteArray("read"));
        QCOMPARE(port.GetLineStatus(0).droppedBytes, quint64(0));  // a pseudo-terminal counts no errors
    }

    // A terminal program killed with SIGKILL leaves the terminal's exclusive mode set while the
    // terminal's maker (here the test, as socat) keeps it, and its lock file with a dead PID. With
    // nobody alive holding the line it is taken at once where the system lets this process open
    // an exclusive terminal (root), and otherwise the cause is named; while somebody alive still
    // has it open, it is in use.
    void killedHolder_data()
    {
        QTest::addColumn<bool>("lockFile");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("otherReader");
        QTest::addColumn<bool>("asUser");  // opened by a user without privileges, who cannot clear the mode
        QTest::addColumn<int>("fault");
        const int taken = int(geteuid() == 0 ? LineFault::None : LineFault::ExclusiveLeftBehind);
        const int named = int(LineFault::ExclusiveLeftBehind);
        QTest::newRow("killed, with its lock file") << true << true << false << false << taken;
        QTest::newRow("killed, exclusive mode only") << false << true << false << false << taken;
        QTest::newRow("killed, opened by a user") << true << true << false << true << named;
        QTest::newRow("alive, exclusive mode only") << false << false << false << false << int(LineFault::InUse);
        QTest::newRow("killed, another reader has it open") << true << true << true << false << int(LineFault::InUse);
    }

    void killedHolder()
    {
        QFETCH(bool, lockFile);
        QFETCH(bool, killed);
        QFETCH(bool, otherReader);
        QFETCH(bool, asUser);
        QFETCH(int, fault);
        HolderProcess holder(m_pty->slavePath(), lockFile ? ownLockPath(*m_pty) : QByteArray());
        QVERIFY(holder.held());
        if (killed)
            holder.kill();
        if (asUser && geteuid() == 0) {
            // A process of this test that gave up root, as a user's program runs.
            QVERIFY(chmod(m_pty->slavePath().c_str(), 0666) == 0);
            const pid_t user = fork();
            if (user == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(100);
                CComPort port;
                port.OpenPort(0);
                _exit(int(port.GetLineStatus(0).fault));
            }
            int status = 0;
            QCOMPARE(waitpid(user, &status, 0), user);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), fault);
            return;
        }
        const int reader = otherReader ? ::open(m_pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
        CComPort port;
        port.OpenPort(0);
        if (reader >= 0)
            ::close(reader);
        QCOMPARE(int(port.GetLineStatus(0).fault), fault);
        if (fault == int(LineFault::ExclusiveLeftBehind)) {
            QCOMPARE(DescribeLine(port.GetLineStatus(0)),
                     QStringLiteral("COM1 (%1): held exclusive by a program that has ended - replug it or restart the program that made it")
                         .arg(path(*m_pty)));
        }
        if (fault != int(LineFault::None))
            return;
        QVERIFY(m_pty->write("mine"));
        QCOMPARE(readUntil(port, 4), QByteArray("mine"));
        port.ClosePort(0);
        const int fd = ::open(m_pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        int exclusive = 1;
        QCOMPARE(ioctl(fd, TIOCGEXCL, &exclusive), 0);
        ::close(fd);
        QCOMPARE(exclusive, 0);  // cleared with this program's own
    }

    // A hang-up breaks the open descriptor while the device stays where it was: the line is
    // opened again and reading goes on; it did not go away.
    void hangUpIsNotAVanishedDevice()
    {
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const int fd = ::open(m_pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        const bool hungUp = ioctl(fd, TIOCVHANGUP) == 0;
        ::close(fd);
        if (!hungUp)
            QSKIP("hanging up a terminal needs CAP_SYS_ADMIN");

        // The tick that meets the broken descriptor opens the line again at once. (What came
        // before that is lost with the hang-up.)
        unsigned char* data = nullptr;
        QCOMPARE(tick(port, &data), 0);
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
        QVERIFY(m_pty->write("on"));
        QCOMPARE(readUntil(port, 2), QByteArray("on"));
    }

    // Letting a user open a root's terminal (chmod 666, chgrp dialout) changes the terminal's
    // node, not the terminal: a link made before still leads to a live line, and an open line
    // keeps it (a second reader is refused; a hang-up reopens it, the device did not go).
    void modeChangesKeepTheLine_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("chmodNotChown");
        QTest::newRow("chmod, through a link") << true << true;
        QTest::newRow("chown, through a link") << true << false;
        QTest::newRow("chmod, by its name") << false << true;
    }

    void modeChangesKeepTheLine()
    {
        QFETCH(bool, throughLink);
        QFETCH(bool, chmodNotChown);
        const std::string slave = m_pty->slavePath();
        const auto change = [&] {
            struct stat before {}, after {};
            stat(slave.c_str(), &before);
            QTest::qWait(50);  // file times are coarse: the change is a clock step later
            QVERIFY(chmodNotChown ? chmod(slave.c_str(), 0666) == 0 : chown(slave.c_str(), uid_t(-1), before.st_gid) == 0);
            stat(slave.c_str(), &after);
            QVERIFY(after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
        };
        QString device = path(*m_pty);
        if (throughLink) {
            device = m_dir.filePath("ttyV0");
            QFile::remove(device);
            QVERIFY(QFile::link(path(*m_pty), device));
        }
        change();
        SetPortDevice("COM1", device);
        CComPort port;
        QVERIFY(port.OpenPort(0));

        change();
        CComPort second;
        QVERIFY(!second.OpenPort(0));
        QCOMPARE(second.GetLineStatus(0).fault, LineFault::InUse);
        // A hang-up after the change only reopens the line: its device is still there.
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool hungUp = fd >= 0 && ioctl(fd, TIOCVHANGUP) == 0;  // needs CAP_SYS_ADMIN
        if (fd >= 0)
            ::close(fd);
        if (hungUp) {
            unsigned char* data = nullptr;
            QCOMPARE(tick(port, &data), 0);
            QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
        }
        QVERIFY(m_pty->write("live"));
        QCOMPARE(readUntil(port, 4), QByteArray("live"));
    }

    // socat killed with -9 leaves its link behind, and a new terminal takes the number: the link
    // is older than the terminal it leads to. That terminal is somebody else's: it is not opened
    // until the link is made anew.
    void staleLinkIsNotOpened()
    {
        const std::string slave = m_pty->slavePath();
        const QString link = m_dir.filePath("ttyV0");
        QFile::remove(link);
        QVERIFY(QFile::link(path(*m_pty), link));
        m_pty->close();
        QTest::qWait(50);  // file times are coarse: the next terminal is made a clock step later
        std::unique_ptr<PseudoTerminal> stranger = terminalAt(slave);
        QVERIFY2(stranger, "the terminal's number never came free again");

        SetPortDevice("COM1", link);
        CComPort port(RetryAtEveryTick());
        QVERIFY(!port.OpenPort(0));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): stale link - its pseudo-terminal is gone").arg(link));
        QVERIFY(send(*stranger, "theirs"));
        unsigned char* data = nullptr;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tick(port, &data), -1);
        QCOMPARE(stranger->pendingOnSlave(), 6);

        // The link made anew for a terminal of its own is taken up.
        PseudoTerminal fresh;
        QFile::remove(link);
        QVERIFY(QFile::link(path(fresh), link));
        QVERIFY(waitUntilOpen(port));
        QVERIFY(fresh.write("mine"));
        QCOMPARE(readUntil(port, 4), QByteArray("mine"));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestComPort)
#include "tst_com_port.moc"
