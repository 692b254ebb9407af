#include <QtTest>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

#include "TestMain.h"
#include "PseudoTerminal.h"
#include "platform/SerialLine.h"
#include "platform/UucpLock.h"

using platform::LineOpenFailure;
using platform::SerialLine;

namespace {

const QByteArray LOCK_FOLDER = "/run/lock";

// A process that stays alive until the test ends it: another program holding a line, with the
// device open when one is named.
class LiveProcess {
public:
    explicit LiveProcess(const std::string& device = {})
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // Only what it opens itself: not the test's own descriptors of the terminal.
            close_range(3, unsigned(ready[1]) - 1, 0);
            close_range(unsigned(ready[1]) + 1, ~0U, 0);
            if (!device.empty() && ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) < 0)
                _exit(1);
            (void)!::write(ready[1], "r", 1);
            pause();
            _exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        if (m_pid < 0 || ::read(ready[0], &byte, 1) != 1)
            m_pid = -1;
        ::close(ready[0]);
    }
    ~LiveProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// A PID whose process has ended and been reaped: nobody has it until the numbers wrap around.
pid_t deadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

QByteArray content(const QString& format, pid_t pid)
{
    if (format == "binary") {
        const std::int32_t binary = pid;
        return QByteArray(reinterpret_cast<const char*>(&binary), sizeof binary);
    }
    QByteArray text = format.toLatin1();
    text.replace("\\n", "\n");
    if (text.contains("%10d"))
        return text.replace("%10d", QByteArray::number(pid).rightJustified(10, ' '));
    return text.replace("PID", QByteArray::number(pid));
}

QByteArray readAll(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t nodeOf(const QByteArray& path)
{
    struct stat info {};
    return lstat(path.constData(), &info) == 0 ? info.st_ino : 0;
}

// Another program's lock file, removed by the test when it ends.
class OtherLock {
public:
    OtherLock(const QByteArray& path, const QByteArray& content) : m_path(path)
    {
        QFile file(QString::fromLocal8Bit(path));
        m_written = file.open(QIODevice::NewOnly) && file.write(content) == content.size();
    }
    ~OtherLock() { unlink(m_path.constData()); }
    bool written() const { return m_written; }

private:
    QByteArray m_path;
    bool m_written = false;
};

}  // namespace

class TestUucpLock : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;
    QTemporaryDir m_dir;
    QByteArray m_link;      // a link to the terminal, named for this run
    QByteArray m_linkLink;  // a link to that link

    QByteArray lockPathFor(const QString& name) const
    {
        const QByteArray slave = QByteArray::fromStdString(m_pty->slavePath());  // /dev/pts/N
        if (name == "device")
            return LOCK_FOLDER + "/LCK..pts_" + slave.mid(9);
        if (name == "device base name")
            return LOCK_FOLDER + "/LCK.." + slave.mid(9);
        if (name == "link")
            return LOCK_FOLDER + "/LCK.." + m_link.mid(m_link.lastIndexOf('/') + 1);
        if (name == "link to the link")
            return LOCK_FOLDER + "/LCK.." + m_linkLink.mid(m_linkLink.lastIndexOf('/') + 1);
        if (name == "unrelated")
            return LOCK_FOLDER + "/LCK..ttyUNRELATED" + QByteArray::number(getpid());
        struct stat info {};
        stat(slave.constData(), &info);
        return LOCK_FOLDER + QByteArray("/LK.") + QByteArray::number(major(info.st_dev)).rightJustified(3, '0') + '.' +
               QByteArray::number(major(info.st_rdev)).rightJustified(3, '0') + '.' + QByteArray::number(minor(info.st_rdev)).rightJustified(3, '0');
    }

    QString deviceName(const QString& openedBy) const
    {
        if (openedBy == "link")
            return QString::fromLocal8Bit(m_link);
        if (openedBy == "link to the link")
            return QString::fromLocal8Bit(m_linkLink);
        return QString::fromStdString(m_pty->slavePath());
    }

private slots:
    void init()
    {
        if (access(LOCK_FOLDER.constData(), W_OK) != 0)
            QSKIP("the lock folder may not be written to here");
        // Another program on the machine (a test beside this one) may still hold a lock for a
        // terminal number it had before: take a terminal whose number no lock names yet.
        std::vector<std::unique_ptr<PseudoTerminal>> lockedByOthers;
        for (;;) {
            m_pty = std::make_unique<PseudoTerminal>();
            if (!m_pty->isOpen())
                QSKIP("this machine offers no pseudo-terminals");
            if (access(lockPathFor("device").constData(), F_OK) != 0 && access(lockPathFor("device number").constData(), F_OK) != 0)
                break;
            QVERIFY(lockedByOthers.size() < 100);
            lockedByOthers.push_back(std::move(m_pty));
        }
        QVERIFY(m_dir.isValid());
        m_link = QFile::encodeName(m_dir.filePath(QStringLiteral("ttyLOCK%1").arg(getpid())));
        m_linkLink = QFile::encodeName(m_dir.filePath(QStringLiteral("ttyLOCKLINK%1").arg(getpid())));
        unlink(m_link.constData());
        unlink(m_linkLink.constData());
        QVERIFY(symlink(m_pty->slavePath().c_str(), m_link.constData()) == 0);
        QVERIFY(symlink(m_link.constData(), m_linkLink.constData()) == 0);
    }

    void cleanup() { m_pty.reset(); }

    void holders_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");  // the lock's content for PID 4242
        const QByteArray binary("\x92\x10\x00\x00", 4);
        QTest::newRow("%10d\\n") << "%10d\\n" << QByteArray("      4242\n");
        QTest::newRow("bare, newline") << "PID\\n" << QByteArray("4242\n");
        QTest::newRow("bare") << "PID" << QByteArray("4242");
        QTest::newRow("pid name user") << "PID minicom root\\n" << QByteArray("4242 minicom root\n");
        QTest::newRow("pid, name") << "PID\\nminicom\\n" << QByteArray("4242\nminicom\n");
        QTest::newRow("binary") << "binary" << binary;
    }

    // Each format tools write names its PID; bytes that name none name 0 (four bytes that are no
    // number are a binary PID, up to the kernel's highest, 2^22).
    void holders()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QCOMPARE(content(format, 4242), bytes);
        QCOMPARE(platform::lockHolder(bytes), 4242);
        QCOMPARE(platform::lockHolder(""), 0);
        QCOMPARE(platform::lockHolder("minicom\n"), 0);
        QCOMPARE(platform::lockHolder("42x\n"), 0);
        QCOMPARE(platform::lockHolder("4a2x5\n"), 0);
        QCOMPARE(platform::lockHolder(QByteArray("\x00\x00\x40\x00", 4)), 4194304);
    }

    // Another program's lock, in any format, under any name the device goes by (the device's,
    // each link's on the way, the device number's) keeps the line closed while its holder lives,
    // and is neither changed nor removed; so does a lock under any name whose holder has the
    // device open (a tool started on a link elsewhere). A dead holder's lock does not: the line
    // opens, and the lock under the device's own name becomes this program's.
    void otherProgramsLock_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("lockName");
        QTest::addColumn<QString>("openedBy");
        QTest::addColumn<bool>("holderHasDevice");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<bool>("inUse");
        for (const char* format : {"%10d\\n", "PID\\n", "PID", "PID minicom root\\n", "PID\\nminicom\\n", "binary"}) {
            QTest::addRow("%s, device's name", format) << format << "device" << "device" << false << true << true;
            QTest::addRow("%s, link's name", format) << format << "link" << "link" << false << true << true;
        }
        QTest::newRow("device's name, opened by a link") << "%10d\\n" << "device" << "link" << false << true << true;
        QTest::newRow("first link's name, opened by the second") << "%10d\\n" << "link" << "link to the link" << false << true << true;
        QTest::newRow("second link's name, opened by it") << "PID\\n" << "link to the link" << "link to the link" << false << true << true;
        QTest::newRow("device's base name") << "%10d\\n" << "device base name" << "device" << false << true << true;
        QTest::newRow("device number") << "%10d\\n" << "device number" << "device" << false << true << true;
        QTest::newRow("link's name, opened by the device") << "%10d\\n" << "link" << "device" << true << true << true;
        QTest::newRow("unrelated name, holder has the device") << "%10d\\n" << "unrelated" << "device" << true << true << true;
        QTest::newRow("unrelated name, holder has it not") << "%10d\\n" << "unrelated" << "device" << false << true << false;
        QTest::newRow("dead, device's name") << "%10d\\n" << "device" << "device" << false << false << false;
        QTest::newRow("dead, binary, device's name") << "binary" << "device" << "link" << false << false << false;
        QTest::newRow("dead, link's name") << "%10d\\n" << "link" << "link" << false << false << false;
        QTest::newRow("dead, device number") << "PID\\n" << "device number" << "device" << false << false << false;
    }

    void otherProgramsLock()
    {
        QFETCH(QString, format);
        QFETCH(QString, lockName);
        QFETCH(QString, openedBy);
        QFETCH(bool, holderHasDevice);
        QFETCH(bool, alive);
        QFETCH(bool, inUse);
        LiveProcess holder(holderHasDevice ? m_pty->slavePath() : std::string());
        QVERIFY(holder.pid() > 0);
        const QByteArray lock = lockPathFor(lockName);
        const QByteArray bytes = content(format, alive ? holder.pid() : deadPid());
        OtherLock other(lock, bytes);
        QVERIFY2(other.written(), lock.constData());
        const ino_t node = nodeOf(lock);

        SerialLine line;
        const bool opened = line.open(deviceName(openedBy), 9600, {}, true);
        QCOMPARE(opened, !inUse);
        if (inUse) {
            QCOMPARE(line.failure(), LineOpenFailure::InUse);
        } else if (lockName == "device") {
            // Taken over: this program's own lock now stands there, in the format tools read.
            QCOMPARE(readAll(lock), QByteArray::number(getpid()).rightJustified(10, ' ') + '\n');
            line.close();
            QCOMPARE(nodeOf(lock), ino_t(0));
            return;
        }
        QCOMPARE(readAll(lock), bytes);
        QCOMPARE(nodeOf(lock), node);
        line.close();
        QCOMPARE(readAll(lock), bytes);
        QCOMPARE(nodeOf(lock), node);
    }

    // This program's lock is the device's: "%10d\n" with its PID, readable by every tool, and
    // gone once the line closes. A second line of it on the device is kept off by that lock.
    void ownLock()
    {
        const QByteArray lock = lockPathFor("device");
        SerialLine line;
        QVERIFY(line.open(deviceName("link"), 9600, {}, true));
        QCOMPARE(readAll(lock), QByteArray::number(getpid()).rightJustified(10, ' ') + '\n');
        struct stat info {};
        QVERIFY(stat(lock.constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0644));

        platform::UucpLock second;
        QCOMPARE(second.take({QByteArray::fromStdString(m_pty->slavePath())}), platform::UucpLock::Outcome::InUse);
        QCOMPARE(nodeOf(lock), info.st_ino);

        line.close();
        QCOMPARE(nodeOf(lock), ino_t(0));
    }

    // A lock with this process's PID that none of its lines holds was left by an earlier process
    // under the same number: taken over.
    void ownPidLeftBehind()
    {
        const QByteArray lock = lockPathFor("device");
        OtherLock left(lock, content("%10d\\n", getpid()));
        QVERIFY(left.written());
        SerialLine line;
        QVERIFY(line.open(deviceName("device"), 9600, {}, true));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestUucpLock)
#include "tst_uucp_lock.moc"
