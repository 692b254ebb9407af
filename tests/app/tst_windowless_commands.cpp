// The real program, run with no window system and in a bare environment (no XDG_RUNTIME_DIR, as
// under ssh, cron or in a container): help, version, the port list and unregistering answer and
// say nothing else; a refused option or a missing display is told in one line before any window.
// An export of a capture file needs no display either.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "TestMain.h"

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
    Run run(const QStringList& arguments, const QStringList& environment = {}, const QString& program = QStringLiteral(KIVREL_PROGRAM)) const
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
        process.start(program, arguments);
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
        QTest::newRow("--framing=9N1") << QStringList{"--framing=9N1"} << bare << 2
                                       << "kivrel: --framing: \"9N1\" is not a framing (data bits 5 to 8, parity N, E, O, M or S, stop bits 1 or 2, "
                                          "such as 7E1)" + help;
        QTest::newRow("--framing 8N1.5") << QStringList{"--framing", "8N1.5"} << bare << 2
                                         << "kivrel: --framing: \"8N1.5\" is not a framing (data bits 5 to 8, parity N, E, O, M or S, stop bits 1 or 2, "
                                            "such as 7E1)" + help;
        QTest::newRow("--framing last") << QStringList{"--framing"} << bare << 2 << "kivrel: --framing: needs data bits, parity and stop bits, as in --framing=7E1" + help;
        QTest::newRow("--flow=hardware") << QStringList{"--flow=hardware"} << bare << 2
                                         << "kivrel: --flow: \"hardware\" is not a flow control (none, rtscts or xonxoff)" + help;
        QTest::newRow("--zoom=3") << QStringList{"--zoom=3"} << bare << 2
                                  << "kivrel: --zoom: \"3\" is not a zoom (1, 2, 4 ... 64 samples a column, or 1/2, 1/4, 1/8 or 1/16 for "
                                     "that many columns a sample)" + help;
        QTest::newRow("--format=ascii") << QStringList{"--format=ascii"} << bare << 2
                                        << "kivrel: --format: \"ascii\" is not a sample format (bytes, text, u16le, u16be, i16le, i16be, f32le)" + help;
        QTest::newRow("--channels=9") << QStringList{"--format=u16le", "--channels=9"} << bare << 2
                                      << "kivrel: --channels: \"9\" is not a count of channels (1 to 8)" + help;
        QTest::newRow("--channels last") << QStringList{"--channels"} << bare << 2 << "kivrel: --channels: needs a count of channels, as in --channels=2" + help;
        QTest::newRow("--trigger without a level") << QStringList{"--trigger", "normal,rising"} << bare << 2
                                                   << "kivrel: --trigger: \"normal,rising\" is not a trigger (MODE,EDGE,LEVEL[,POSITION%]: off, "
                                                      "auto, normal or single; rising, falling or either; 0x00 to 0xFF; 0 to 100, such as "
                                                      "normal,rising,0x80,50)" + help;

        // Options that are taken: the window would open, so the missing display is told.
        const QString noDisplay = QStringLiteral(
            "kivrel: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display; "
            "--help, --version, --list-ports and -Unregister work without one\n");
        QTest::newRow("no arguments") << QStringList{} << bare << 1 << noDisplay;
        QTest::newRow("--port DEVICE --baud=20000000 FILE") << QStringList{"--port", "ttyUSB0", "--baud=20000000", "capture.bin"} << bare << 1 << noDisplay;
        QTest::newRow("--framing=7e2 --flow=RTSCTS") << QStringList{"--framing=7e2", "--flow=RTSCTS"} << bare << 1 << noDisplay;
        QTest::newRow("--format=I16LE --channels 2") << QStringList{"--format=I16LE", "--channels", "2"} << bare << 1 << noDisplay;
        QTest::newRow("--zoom=1/8 --trigger=auto,falling,64") << QStringList{"--zoom=1/8", "--trigger=auto,falling,64"} << bare << 1 << noDisplay;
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

    // Every sample of the capture file, in file order, after its 400-byte header.
    void exportsACapture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        // 9600 baud: sample i at i / 960 s; 115200 baud: i / 11520 s.
        // Cut to nanoseconds: 1/960 = 0.001041666|7, 4/960 = 0.004166666|7; 1/11520 = 0.000086805|6,
        // 2/11520 = 0.000173611|1, 3/11520 = 0.000260416|7, 4/11520 = 0.000347222|2.
        QTest::newRow("csv at 9600") << "out.csv" << QStringList{}
                                     << QByteArray("sample,seconds,value\n0,0.000000000,16\n1,0.001041666,224\n2,0.002083333,255\n"
                                                   "3,0.003125000,0\n4,0.004166666,127\n");
        QTest::newRow("csv at 115200") << "out.CSV" << QStringList{"--baud=115200"}
                                       << QByteArray("sample,seconds,value\n0,0.000000000,16\n1,0.000086805,224\n2,0.000173611,255\n"
                                                     "3,0.000260416,0\n4,0.000347222,127\n");
        // RIFF 36 + 5 + 1 pad = 42, 960 frames a second, data 5, the samples, the pad byte.
        // RIFF, 36 + 5 + 1 pad = 42, WAVE, "fmt " 16, PCM, mono, 960 frames and bytes a second, 1 byte
        // a frame, 8 bits, data 5, the samples, the pad byte.
        QTest::newRow("wav at 9600") << "out.wav" << QStringList{}
                                     << QByteArray::fromHex("52494646" "2a000000" "57415645" "666d7420" "10000000" "0100" "0100" "c0030000" "c0030000"
                                                            "0100" "0800" "64617461" "05000000" "10e0ff007f" "00");
    }

    void exportsACapture()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        Home home;
        QFile capture(home.path(QStringLiteral("capture.bin")));
        QVERIFY(capture.open(QIODevice::WriteOnly));
        capture.write(QByteArray(400, 'H') + QByteArray::fromHex("10e0ff007f"));
        capture.close();
        const Run run = home.run(options + QStringList{QStringLiteral("--export=%1").arg(home.path(name)), capture.fileName()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QFile out(home.path(name));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll().toHex(), expected.toHex());
    }

    // One line, its status, and no file: a name that says no format is refused before anything is read.
    void exportRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");  // $HOME: the run's folder, holding capture.bin
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown extension") << QStringList{"--export=$HOME/out.txt", "$HOME/missing.bin"} << 2
                                           << "kivrel: --export: $HOME/out.txt: name it .csv or .wav; see kivrel --help\n";
        QTest::newRow("no capture named") << QStringList{"--export=$HOME/out.csv"} << 2
                                          << "kivrel: --export: needs one capture file, as in --export=samples.csv capture.bin; see kivrel --help\n";
        QTest::newRow("two captures") << QStringList{"--export=$HOME/out.csv", "$HOME/capture.bin", "$HOME/capture.bin"} << 2
                                      << "kivrel: --export: needs one capture file, as in --export=samples.csv capture.bin; see kivrel --help\n";
        QTest::newRow("--export=") << QStringList{"--export=", "$HOME/capture.bin"} << 2 << "kivrel: --export: needs a file name; see kivrel --help\n";
        QTest::newRow("missing capture") << QStringList{"--export=$HOME/out.csv", "$HOME/missing.bin"} << 1
                                         << "kivrel: cannot read $HOME/missing.bin: No such file or directory\n";
        QTest::newRow("a folder as capture") << QStringList{"--export=$HOME/out.wav", "$HOME"} << 1 << "kivrel: cannot read $HOME: it is a folder\n";
        QTest::newRow("no such folder to write in") << QStringList{"--export=$HOME/gone/out.csv", "$HOME/capture.bin"} << 1
                                                    << "kivrel: cannot write $HOME/gone/out.csv: *";
    }

    void exportRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        Home home;
        const QString folder = QFileInfo(home.path(QStringLiteral("capture.bin"))).path();
        QVERIFY(home.put(QStringLiteral("capture.bin")));
        arguments.replaceInStrings(QStringLiteral("$HOME"), folder);
        const Run run = home.run(arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        // A trailing "*" stands for the system's words and the line's end.
        message.replace(QStringLiteral("$HOME"), folder);
        if (message.endsWith(QLatin1Char('*')))
            QVERIFY2(run.err.startsWith(message.chopped(1)) && run.err.count(QLatin1Char('\n')) == 1 && run.err.endsWith(QLatin1Char('\n')), qPrintable(run.err));
        else
            QCOMPARE(run.err, message);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("out*")}, QDir::AllEntries | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(home.path(QStringLiteral("gone"))));
    }

    // Names as the system has them, bytes that are not UTF-8 included (passed through a shell:
    // \0377 is the byte 0xFF), and a --record target that is no regular file refused before any
    // window, at once: a FIFO nobody reads would hold the program in open() for good.
    void fileNamesAsGiven_data()
    {
        QTest::addColumn<QStringList>("arguments");  // $HOME: the run's folder, holding capture.bin, a FIFO and a folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("made");  // a file the run leaves, by its bytes
        QTest::newRow("--record to a FIFO, not UTF-8") << QStringList{"--record=$HOME/fifo-\\0377"} << 1
                                                       << "kivrel: --record: cannot write $HOME/fifo-\uFFFD: it is not a regular file\n" << QByteArray();
        QTest::newRow("--record to a folder") << QStringList{"--record=$HOME/folder"} << 1 << "kivrel: --record: cannot write $HOME/folder: Is a directory\n"
                                              << QByteArray();
        QTest::newRow("--export, not UTF-8") << QStringList{"--export=$HOME/out-\\0377.csv", "$HOME/capture.bin"} << 0 << QString()
                                             << QByteArray("out-\xff.csv");
    }

    void fileNamesAsGiven()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QByteArray, made);
        Home home;
        const QString folder = QFileInfo(home.path(QStringLiteral("capture.bin"))).path();
        const QByteArray rawFolder = QFile::encodeName(folder);
        QVERIFY(home.put(QStringLiteral("capture.bin")));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("folder")));
        QVERIFY(::mkfifo(rawFolder + "/fifo-\xff", 0600) == 0);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        arguments.replaceInStrings(QStringLiteral("$HOME"), folder);
        // Each argument through printf's %b, then the program.
        const QStringList shell{QStringLiteral("-c"), QStringLiteral("for a do set -- \"$@\" \"$(printf %b \"$a\")\"; shift; done; exec \"$0\" \"$@\""),
                                QStringLiteral(KIVREL_PROGRAM)};
        const Run run = home.run(shell + arguments, {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("XDG_RUNTIME_DIR=%1/run").arg(folder)},
                                 QStringLiteral("/bin/sh"));
        ::unlink(rawFolder + "/fifo-\xff");
        const bool madeThere = !made.isEmpty() && ::unlink(rawFolder + "/" + made) == 0;
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.err, message.replace(QStringLiteral("$HOME"), folder));
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(made.isEmpty() || madeThere, made.constData());
        // Nothing else: no file under a name with U+FFFD in it, nothing in the folder refused.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"capture.bin", "folder", "run", "tmp"}));
        QVERIFY(QDir(folder + QStringLiteral("/folder")).isEmpty());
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
            "config/kivrel/kivrel.conf",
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

KIVREL_TEST_MAIN(TestWindowlessCommands)
#include "tst_windowless_commands.moc"
