// The serial line as a user meets it in the real program: a device that is not there yet, the
// status bar that says so, the line rate, and the switches that answer without a window.

#include <QtTest>

#include <QTemporaryDir>

#include "E2eHarness.h"
#include "PseudoTerminal.h"
#include "StatusBar.h"

using namespace e2e;

class TestE2eLine : public ProgramTest {
    Q_OBJECT

    QString startAndWaitForWindow(const QStringList& arguments)
    {
        m_kivrel->start(arguments);
        return m_kivrel->waitForWindow(QStringLiteral("^Untitled - kivrel$"));
    }

private slots:
    // Started on a path where nothing is yet, the status bar names the path and the cause.
    // A link to a terminal appearing there is taken up by itself: what it sends is drawn and
    // the status bar says "Ready".
    void deviceAppearsLater()
    {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("ttyLATER"));
        const QString window = startAndWaitForWindow({QStringLiteral("--port=%1").arg(device)});
        QVERIFY2(!window.isEmpty(), qPrintable(m_kivrel->output()));
        const std::optional<QRect> view = waitForView(window);
        QVERIFY2(view, "no painted view in the window");
        const QString notFound = QStringLiteral("COM1 (%1): not found").arg(device);
        QVERIFY2(waitFor([&] { return statusShows(window, notFound); }), "the status bar does not name the device");
        QVERIFY2(m_kivrel->output().contains(QStringLiteral("kivrel: %1\n").arg(notFound)), qPrintable(m_kivrel->output()));
        QVERIFY(!statusShows(window, QStringLiteral("Ready")));

        QVERIFY(QFile::link(QString::fromStdString(m_pty->slavePath()), device));
        QVERIFY2(waitFor([&] { return statusShows(window, QStringLiteral("Ready")); }), qPrintable(m_kivrel->output()));
        QVERIFY(!statusShows(window, notFound));
        const QByteArray bytes = QByteArray(60, char(0x30)) + QByteArray(60, char(0xC0));
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));
        const Trace trace = ringAfter(QVector<unsigned char>(ringLengthFor(view->size()), 0), bytes);
        const QString mismatch = waitForTrace(*view, trace, QStringLiteral("e2e-line-later"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Written as the status bar changed, but read from the pipe only while events are handled.
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(QStringLiteral("kivrel: COM1 (%1): open at 9600 baud 8N1\n").arg(device)); }),
                 qPrintable(m_kivrel->output()));
    }

    // --baud sets the terminal's rate; 8N1 stays.
    void baudSetsTheLineRate()
    {
        const QString device = QString::fromStdString(m_pty->slavePath());
        const QString window = startAndWaitForWindow({QStringLiteral("--port=%1").arg(device), QStringLiteral("--baud=115200")});
        QVERIFY2(!window.isEmpty(), qPrintable(m_kivrel->output()));
        QTRY_COMPARE_WITH_TIMEOUT(m_pty->lineRate(), 115200, kWaitMs);
        QVERIFY2(waitFor([&] { return m_kivrel->output().contains(QStringLiteral("kivrel: COM1 (%1): open at 115200 baud 8N1\n").arg(device)); }),
                 qPrintable(m_kivrel->output()));
    }

    // Switches that answer on the terminal and end without a window: a rate that is no number
    // is refused with exit code 2, --help names the line switches, --list-ports lists devices.
    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("--baud=fast") << QStringList{"--baud=fast"} << 2
                                     << QStringList{"kivrel: --baud: \"fast\" is not a line rate (a whole number of baud from 1 to 20000000, such as 115200); see kivrel --help\n"};
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringList{"  --baud=RATE ", "  --list-ports ", "  --port=DEVICE "};
        QTest::newRow("--list-ports") << QStringList{"--list-ports"} << 0 << QStringList{};
    }

    void answersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, said);
        m_kivrel->start(arguments);
        QVERIFY(m_kivrel->waitForExit());
        QCOMPARE(m_kivrel->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_kivrel->process().exitCode(), exitCode);
        const QString output = m_kivrel->output();
        for (const QString& text : said)
            QVERIFY2(output.contains(text), qPrintable(output));
        if (arguments.first() == QLatin1String("--list-ports")) {
            // A line per device, its path first; or the word that there is none.
            static const QRegularExpression device(QStringLiteral("(^|\\n)/dev/\\S+(: .+)?\\n"));
            QVERIFY2(output.contains(QLatin1String("No serial devices found.\n")) || output.contains(device), qPrintable(output));
        }
    }
};

KIVREL_E2E_MAIN(TestE2eLine)
#include "tst_e2e_line.moc"
