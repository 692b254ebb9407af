// The real program, run with no window system at all: help, version and unregistering still answer.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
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

    Run run(const QStringList& arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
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
        // The line rate's syntax is checked before any window: the error goes to standard error.
        QTest::newRow("--baud=fast") << QStringList{"--baud=fast"} << "" << 2;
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
    }

    void unregisterRemovesWithoutDisplay()
    {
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

        const Run run = home.run({QStringLiteral("-Unregister")});
        QCOMPARE(run.exitCode, 0);
        for (const QString& name : ours)
            QVERIFY2(!QFile::exists(home.path(name)), qPrintable(name));
        QVERIFY(QFile::exists(home.path(QStringLiteral("data/applications/other.desktop"))));
    }
};

QTEST_MAIN(TestWindowlessCommands)
#include "tst_windowless_commands.moc"
