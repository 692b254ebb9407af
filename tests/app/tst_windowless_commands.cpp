// The real program, run with no window system and in a bare environment (no XDG_RUNTIME_DIR, as
// under ssh, cron or in a container): help, version, the port list and unregistering answer and
// say nothing else; a refused option or a missing display is told in one line before any window.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

class Home {
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Touches the file, folders included.
    bool put(const QString& name) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write("x\n") == 2;
    }

    // What the program left in its temporary folder.
    QStringList leftInTemp() const { return QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // With "NAME=value" settings added to the bare environment.
    Run run(const QStringList& arguments, const QStringList& environment = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        QDir().mkpath(path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        for (const QString& setting : environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("system")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KIVREL_PROGRAM), arguments);
        Run result;
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.status = process.exitStatus();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace

class TestWindowlessCommands : public QObject {
    Q_OBJECT

private slots:
    void answersOnStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pattern");  // the whole of standard output
        QTest::addColumn<int>("exitCode");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: kivrel \\[OPTION\\]\\.\\.\\. \\[FILE\\]\n(.*\n)+" << 0;
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: kivrel .*\n(.*\n)+" << 0;
        QTest::newRow("--version") << QStringList{"--version"} << "kivrel \\d+\\.\\d+\\.\\d+\n" << 0;
        QTest::newRow("--version with a file") << QStringList{"--version", "missing.bin"} << "kivrel \\d+\\.\\d+\\.\\d+\n" << 0;
        QTest::newRow("-Unregister")
            << QStringList{"-Unregister"} << "System registry entries have been removed and the INI file \\(if any\\) was deleted\\.\n" << 0;
        QTest::newRow("-unregserver, any case")
            << QStringList{"-unregserver"} << "System registry entries have been removed and the INI file \\(if any\\) was deleted\\.\n" << 0;
        QTest::newRow("--list-ports") << QStringList{"--list-ports"} << "(No serial devices found\\.\n|(/dev/\\S+(: .*)?\n)+)" << 0;
    }

    void answersOnStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, pattern);
        QFETCH(int, exitCode);
        Home home;
        const Run run = home.run(arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(run.out).hasMatch(), qPrintable(run.out));
        QCOMPARE(run.err, QString());
        QCOMPARE(home.leftInTemp(), QStringList());
    }

    // Refused before any window is made or any setting written: one line on standard error.
    void refusedInOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList bare;
        const QString help = QStringLiteral("; see kivrel --help\n");
        const auto notARate = [&help](const char* text) {
            return QStringLiteral("kivrel: --baud: \"%1\" is not a line rate (a whole number of baud from 1 to 20000000, such as 115200)").arg(QLatin1String(text)) + help;
        };
        QTest::newRow("unknown long option") << QStringList{"--prot=/dev/ttyUSB0"} << bare << 2 << "kivrel: --prot: unknown option" + help;
        QTest::newRow("unknown long option, no value") << QStringList{"--verbose", "capture.bin"} << bare << 2 << "kivrel: --verbose: unknown option" + help;
        QTest::newRow("--port last") << QStringList{"capture.bin", "--port"} << bare << 2 << "kivrel: --port: needs a device, as in --port=/dev/ttyUSB0" + help;
        QTest::newRow("--baud last") << QStringList{"--port=ttyUSB0", "--BAUD"} << bare << 2 << "kivrel: --BAUD: needs a line rate, as in --baud=115200" + help;
        QTest::newRow("--help with a value") << QStringList{"--help=all"} << bare << 2 << "kivrel: --help: takes no value" + help;
        QTest::newRow("--baud=fast") << QStringList{"--baud=fast"} << bare << 2 << notARate("fast");
        QTest::newRow("--baud=0") << QStringList{"--baud=0"} << bare << 2 << notARate("0");
        QTest::newRow("--baud -9600") << QStringList{"--baud", "-9600"} << bare << 2 << notARate("-9600");
        QTest::newRow("--baud one above 20000000") << QStringList{"--baud", "20000001"} << bare << 2 << notARate("20000001");
        QTest::newRow("--baud=2147483647") << QStringList{"--baud=2147483647"} << bare << 2 << notARate("2147483647");
        QTest::newRow("--baud beyond 32 bits") << QStringList{"--baud=4294977296"} << bare << 2 << notARate("4294977296");

        // Options that are taken: the window would open, so the missing display is told.
        const QString noDisplay = QStringLiteral(
            "kivrel: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display; "
            "--help, --version, --list-ports and -Unregister work without one\n");
        QTest::newRow("no arguments") << QStringList{} << bare << 1 << noDisplay;
        QTest::newRow("--port DEVICE --baud=20000000 FILE") << QStringList{"--port", "ttyUSB0", "--baud=20000000", "capture.bin"} << bare << 1 << noDisplay;
        QTest::newRow("unknown single-dash switch, ignored") << QStringList{"-frobnicate"} << bare << 1 << noDisplay;
        QTest::newRow("X display that is not there") << QStringList{} << QStringList{"DISPLAY=:4711"} << 1 << noDisplay;
        QTest::newRow("Wayland display that is not there") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-4711", "XDG_RUNTIME_DIR=$HOME"} << 1 << noDisplay;
        // A platform named for the toolkit needs its display as much.
        QTest::newRow("QT_QPA_PLATFORM=xcb") << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb"} << 1 << noDisplay;
        QTest::newRow("QT_QPA_PLATFORM=xcb, X display not there") << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"} << 1 << noDisplay;
        QTest::newRow("QT_QPA_PLATFORM=wayland") << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland"} << 1 << noDisplay;
        QTest::newRow("QT_QPA_PLATFORM=wayland;xcb, neither there")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:4711", "XDG_RUNTIME_DIR=$HOME"} << 1 << noDisplay;
    }

    void refusedInOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        Home home;
        environment.replaceInStrings(QStringLiteral("$HOME"), home.path(QString()));
        const Run run = home.run(arguments, environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, message);
        QCOMPARE(run.out, QString());
        QVERIFY(!QFile::exists(home.path(QStringLiteral("config"))));
        QCOMPARE(home.leftInTemp(), QStringList());
    }

    // A compositor that died leaves its socket behind, and nobody answers on it.
    void deadWaylandSocketIsNoDisplay_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("named by WAYLAND_DISPLAY") << QString();
        QTest::newRow("QT_QPA_PLATFORM=wayland") << QStringLiteral("wayland");
    }

    void deadWaylandSocketIsNoDisplay()
    {
        QFETCH(QString, platform);
        Home home;
        const QByteArray socketPath = QFile::encodeName(home.path(QStringLiteral("wayland-dead")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        QVERIFY(bound);

        QStringList environment{"WAYLAND_DISPLAY=wayland-dead", "XDG_RUNTIME_DIR=" + home.path(QString())};
        if (!platform.isEmpty())
            environment << "QT_QPA_PLATFORM=" + platform;
        const Run run = home.run({}, environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QLatin1String("kivrel: no display found: ")) && run.err.count(QLatin1Char('\n')) == 1, qPrintable(run.err));
        QCOMPARE(home.leftInTemp(), QStringList());
    }

    // Whatever platform is named: without its display the command runs as without one.
    void unregisterRemovesWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("bare") << QStringList{};
        QTest::newRow("QT_QPA_PLATFORM=xcb") << QStringList{"QT_QPA_PLATFORM=xcb"};
        QTest::newRow("QT_QPA_PLATFORM=wayland") << QStringList{"QT_QPA_PLATFORM=wayland"};
        QTest::newRow("QT_QPA_PLATFORM=wayland;xcb, X display not there") << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:4711"};
    }

    void unregisterRemovesWithoutDisplay()
    {
        QFETCH(QStringList, environment);
        Home home;
        const QStringList ours = {
            "config/Local AppWizard-Generated Applications/kivrel.conf",
            "data/applications/kivrel.desktop",
            "data/mime/packages/Kivrel.Document.xml",
            "data/icons/hicolor/48x48/apps/kivrel.png",
        };
        for (const QString& name : ours)
            QVERIFY(home.put(name));
        QVERIFY(home.put(QStringLiteral("data/applications/other.desktop")));

        const Run run = home.run({QStringLiteral("-Unregister")}, environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(home.leftInTemp(), QStringList());
        for (const QString& name : ours)
            QVERIFY2(!QFile::exists(home.path(name)), qPrintable(name));
        QVERIFY(QFile::exists(home.path(QStringLiteral("data/applications/other.desktop"))));
    }
};

QTEST_MAIN(TestWindowlessCommands)
#include "tst_windowless_commands.moc"
