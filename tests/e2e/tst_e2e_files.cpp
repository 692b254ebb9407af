// The real program and capture files: named on the command line, missing, remembered across a
// restart and dropped on the window.

#include <QtTest>

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

namespace {

// Four levels, longer than the 400-byte header, so the samples alone fill the start of the store.
QByteArray captureSamples()
{
    QByteArray samples;
    for (const unsigned char level : {0x28, 0xB8, 0x68, 0xE0})
        samples.append(150, char(level));
    return samples;
}

QString writeCapture(const QString& folder, const QString& name, const QByteArray& samples)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray(400, char(0xEE)) + samples);
    return path;
}

// Connects without sending anything; -1 when the connection is refused or the queue is full.
int idleConnection(const QByteArray& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other end has closed the connection.
bool hungUp(int fd)
{
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

int openDescriptors(qint64 pid) { return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

QString titlePattern(const QString& documentTitle)
{
    return QStringLiteral("^%1 - kivrel$").arg(QRegularExpression::escape(documentTitle));
}

// A small window that drags files to wherever the pointer lets go of them, as a file manager does.
class DragSource : public QWidget {
public:
    explicit DragSource(const QStringList& paths)
    {
        for (const QString& path : paths)
            m_urls << QUrl::fromLocalFile(path);
        setWindowTitle(QStringLiteral("drag source"));
        resize(120, 80);
    }

    bool done = false;
    Qt::DropAction result = Qt::IgnoreAction;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkCyan); }

    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        result = drag->exec(Qt::CopyAction);
        done = true;
    }

private:
    QList<QUrl> m_urls;
};

}  // namespace

// COM1 is a quiet pseudo-terminal here, so nothing but the file is drawn.
class TestE2eFiles : public ProgramTest {
    Q_OBJECT

    void start(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath())));
        m_kivrel->start(arguments);
    }

    QString waitForMainWindow(const QString& documentTitle)
    {
        const QString window = m_kivrel->waitForWindow(titlePattern(documentTitle));
        if (window.isEmpty())
            qWarning("no window \"%s - kivrel\"; the program wrote: %s", qPrintable(documentTitle), qPrintable(m_kivrel->output()));
        return window;
    }

    // The store after a capture file's samples were loaded over it from position 0.
    static QVector<unsigned char> storeWith(const QByteArray& samples, QVector<unsigned char> store)
    {
        for (int i = 0; i < samples.size() && i < store.size(); ++i)
            store[i] = static_cast<unsigned char>(samples[i]);
        return store;
    }

private slots:

    void fileOnCommandLineIsShown()
    {
        const QByteArray samples = captureSamples();
        const QString path = writeCapture(m_kivrel->folder(), QStringLiteral("capture.bin"), samples);
        start({path});
        const QString window = waitForMainWindow(QStringLiteral("capture.bin"));
        QVERIFY(!window.isEmpty());
        QCOMPARE(windowName(window), QStringLiteral("capture.bin - kivrel"));
        QTRY_VERIFY_WITH_TIMEOUT(isMaximized(window), kWaitMs);
        const std::optional<QRect> view = waitForView(window);
        QVERIFY(view);
        const QVector<unsigned char> store = storeWith(samples, QVector<unsigned char>(ringLengthFor(view->size()), 0));
        const QString mismatch = waitForTrace(*view, ringAfter(store, {}), QStringLiteral("e2e-files-command-line"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The desktop opens files with "-dde FILE": with kivrel running, that start hands the file to
    // the running program (which holds the serial port) and ends at once.
    void shellOpenGoesToTheRunningProgram()
    {
        const QString first = writeCapture(m_kivrel->folder(), QStringLiteral("first.bin"), captureSamples());
        const QString second = writeCapture(m_kivrel->folder(), QStringLiteral("second.bin"), QByteArray(300, '\x80'));
        start({first});
        QVERIFY(!waitForMainWindow(QStringLiteral("first.bin")).isEmpty());

        QProcess request;
        request.setProcessEnvironment(m_kivrel->process().processEnvironment());
        request.setChildProcessModifier(DieWithParent);
        request.start(QStringLiteral(KIVREL_PROGRAM), {QStringLiteral("-dde"), second});
        QVERIFY(request.waitForFinished(kWaitMs));
        QCOMPARE(request.exitStatus(), QProcess::NormalExit);
        QCOMPARE(request.exitCode(), 0);

        QVERIFY(!waitForMainWindow(QStringLiteral("second.bin")).isEmpty());
        QCOMPARE(m_kivrel->windows(QStringLiteral(" - kivrel$")).size(), 1);
    }

    // Idle connections by the hundred, far more than the program may open descriptors, are
    // dropped after a while; the channel stays and takes the next open request.
    void shellOpenSurvivesIdleConnections()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizers' own checks need the descriptors this test takes from the program");
#endif
        const QString first = writeCapture(m_kivrel->folder(), QStringLiteral("first.bin"), captureSamples());
        const QString second = writeCapture(m_kivrel->folder(), QStringLiteral("second.bin"), QByteArray(300, '\x80'));
        start({first});
        QVERIFY(!waitForMainWindow(QStringLiteral("first.bin")).isEmpty());
        const QFileInfoList sockets = QDir(m_kivrel->folder() + QStringLiteral("/runtime")).entryInfoList({QStringLiteral("kivrel-*")}, QDir::System);
        QCOMPARE(sockets.size(), 1);
        const QByteArray socketPath = QFile::encodeName(sockets.first().filePath());

        // Room for a score of connections at most, well below what the channel would serve at once.
        const qint64 pid = m_kivrel->process().processId();
        rlimit limit{};
        QCOMPARE(::prlimit(pid_t(pid), RLIMIT_NOFILE, nullptr, &limit), 0);
        limit.rlim_cur = rlim_t(openDescriptors(pid) + 20);
        QCOMPARE(::prlimit(pid_t(pid), RLIMIT_NOFILE, &limit, nullptr), 0);

        std::vector<int> connections;
        for (int i = 0; i < 300; ++i)
            if (const int fd = idleConnection(socketPath); fd >= 0)
                connections.push_back(fd);
        QVERIFY2(connections.size() > 40, qPrintable(QString::number(connections.size())));
        const bool allDropped = waitFor([&] { return std::all_of(connections.begin(), connections.end(), hungUp); }, 30000);
        for (const int fd : connections)
            ::close(fd);
        QVERIFY2(allDropped, "idle connections are kept");
        QVERIFY(QFileInfo::exists(sockets.first().filePath()));

        QProcess request;
        request.setProcessEnvironment(m_kivrel->process().processEnvironment());
        request.setChildProcessModifier(DieWithParent);
        request.start(QStringLiteral(KIVREL_PROGRAM), {QStringLiteral("-dde"), second});
        QVERIFY(request.waitForFinished(kWaitMs));
        QCOMPARE(request.exitCode(), 0);
        QVERIFY(!waitForMainWindow(QStringLiteral("second.bin")).isEmpty());
        QCOMPARE(m_kivrel->windows(QStringLiteral(" - kivrel$")).size(), 1);
    }

    // A name that is not UTF-8 reaches the running program through the channel byte for byte,
    // and the recent-file list keeps it so.
    void shellOpenKeepsNonUtf8Names()
    {
        start({});
        QVERIFY(!waitForMainWindow(QStringLiteral("Untitled")).isEmpty());
        const QByteArray name = QFile::encodeName(m_kivrel->folder()) + "/caf\xe9.bin";
        // Qt cannot see the file to remove it with the folder.
        const std::shared_ptr<void> removeFile(nullptr, [&name](void*) { ::unlink(name.constData()); });
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray content = QByteArray(400, 'H') + captureSamples();
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);

        // Only a shell passes those bytes on unchanged: QProcess takes its arguments as text.
        QProcess request;
        request.setProcessEnvironment(m_kivrel->process().processEnvironment());
        request.setChildProcessModifier(DieWithParent);
        request.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -dde \"$(printf '%s/caf\\351.bin' \"$1\")\""),
                                                  QStringLiteral(KIVREL_PROGRAM), m_kivrel->folder()});
        QVERIFY(request.waitForFinished(kWaitMs));
        QCOMPARE(request.exitCode(), 0);
        const QString window = m_kivrel->waitForWindow(QStringLiteral("^caf.*\\.bin - kivrel$"));
        QVERIFY2(!window.isEmpty(), qPrintable(m_kivrel->output()));
        QCOMPARE(windowName(window), QStringLiteral("caf\uFFFD.bin - kivrel"));
        QTRY_COMPARE_WITH_TIMEOUT(QSettings(m_kivrel->settingsFile(), QSettings::IniFormat).value(QStringLiteral("Recent File List/File1")).toByteArray(),
                                  name, kWaitMs);
    }

    void missingFileEndsWithMessage()
    {
        const QString path = QDir(m_kivrel->folder()).filePath(QStringLiteral("no such capture.bin"));
        start({path});
        const QString box = m_kivrel->waitForWindow(QStringLiteral("^kivrel$"));
        QVERIFY2(!box.isEmpty(), qPrintable(m_kivrel->output()));
        QVERIFY(m_kivrel->windows(QStringLiteral(" - kivrel$")).isEmpty());
        QVERIFY(m_kivrel->process().state() == QProcess::Running);

        activate(box);
        keys({QStringLiteral("Return")});
        QVERIFY2(m_kivrel->waitForExit(), "the program runs on after its message");
        QCOMPARE(m_kivrel->process().exitStatus(), QProcess::NormalExit);
        QVERIFY(m_kivrel->process().exitCode() != 0);
    }

    // Closed either way, the program writes the file it had open to the top of the recent-file
    // list, and the next start offers it as the first entry of the File menu.
    void recentFileSurvivesRestart_data()
    {
        QTest::addColumn<QStringList>("closeKeys");
        QTest::newRow("File > Exit") << QStringList{QStringLiteral("alt+f"), QStringLiteral("x")};
        QTest::newRow("window manager's close") << QStringList{QStringLiteral("alt+F4")};
    }

    void recentFileSurvivesRestart()
    {
        QFETCH(QStringList, closeKeys);
        const QString path = writeCapture(m_kivrel->folder(), QStringLiteral("remembered.bin"), captureSamples());
        start({path});
        QString window = waitForMainWindow(QStringLiteral("remembered.bin"));
        QVERIFY(!window.isEmpty());
        activate(window);
        keys(closeKeys);
        QVERIFY2(m_kivrel->waitForExit(), "the window did not close");
        QCOMPARE(m_kivrel->process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_kivrel->process().exitCode() == 0, qPrintable(m_kivrel->output()));

        QSettings settings(m_kivrel->settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), path);

        start({});
        window = waitForMainWindow(QStringLiteral("Untitled"));
        QVERIFY(!window.isEmpty());
        activate(window);
        keys({QStringLiteral("alt+f"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(windowName(window), QStringLiteral("remembered.bin - kivrel"), kWaitMs);
    }

    // Files dragged from another program and let go over the window are loaded one after the
    // other, each from the start of the store: a shorter later file leaves the tail of an
    // earlier one in place, and the last one becomes the document.
    void droppedFilesAreLoaded_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::newRow("one file") << QList<QByteArray>{captureSamples()};
        QTest::newRow("two files at once") << QList<QByteArray>{captureSamples(), QByteArray(420, char(0x90))};
    }

    void droppedFilesAreLoaded()
    {
        QFETCH(QList<QByteArray>, files);
        QStringList paths;
        for (int i = 0; i < files.size(); ++i)
            paths << writeCapture(m_kivrel->folder(), QStringLiteral("dropped %1.bin").arg(i + 1), files[i]);
        start({});
        const QString window = waitForMainWindow(QStringLiteral("Untitled"));
        QVERIFY(!window.isEmpty());
        const std::optional<QRect> view = waitForView(window);
        QVERIFY(view);

        DragSource source(paths);
        source.move(view->topLeft() + QPoint(80, 80));
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        source.raise();
        source.activateWindow();
        const QPoint from = source.mapToGlobal(source.rect().center());
        const QPoint to = view->center();
        QVERIFY(!source.frameGeometry().contains(to));

        // The pointer moves in steps, so the program sees the drag enter and move before the drop.
        QStringList moves{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()), QStringLiteral("sleep"),
                          QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 8; ++step) {
            const QPoint p = from + (to - from) * step / 8;
            moves << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y());
        }
        moves << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess pointer;
        pointer.setChildProcessModifier(DieWithParent);
        pointer.start(QStringLiteral("xdotool"), moves);
        QVERIFY(waitFor([&] { return source.done; }));
        pointer.waitForFinished(5000);
        QCOMPARE(source.result, Qt::CopyAction);
        source.hide();

        const QString last = QFileInfo(paths.last()).fileName();
        QTRY_COMPARE_WITH_TIMEOUT(windowName(window), last + QStringLiteral(" - kivrel"), kWaitMs);
        QVector<unsigned char> store(ringLengthFor(view->size()), 0);
        for (const QByteArray& samples : files)
            store = storeWith(samples, store);
        const QString mismatch = waitForTrace(*view, ringAfter(store, {}), QStringLiteral("e2e-files-dropped"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

KIVREL_E2E_MAIN(TestE2eFiles)
#include "tst_e2e_files.moc"
