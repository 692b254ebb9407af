// The serial line as the user meets it: its state in the status bar, and the line-rate option.

#include <QMainWindow>
#include <QStatusTipEvent>

#include "AppFixture.h"
#include "Deadline.h"
#include "PseudoTerminalLine.h"
#include "TestMain.h"
#include "acquisition/PortNames.h"

namespace {


void showPrompt(CMainFrame* frame, const QString& prompt)
{
    QStatusTipEvent tip(prompt);
    QCoreApplication::sendEvent(frame->GetMainWindow(), &tip);
}

}  // namespace

class TestSerialLine : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetPortDevice(QStringLiteral("COM1"), QString());
        SetPortBaudRate(QStringLiteral("COM1"), 0);
    }

    // Where the pane would say "Ready", it names the device and what keeps it from opening;
    // prompts still take the pane for a while. The device showing up later is taken up by
    // itself and "Ready" comes back; when it goes, the pane says so.
    void stateInTheStatusBar()
    {
        const auto pty = OpenPseudoTerminal();
        if (!pty)
            QSKIP(kNoPseudoTerminals);
        Sandbox box;
        const QString device = box.path(QStringLiteral("ttyLATER"));
        auto app = StartApp({QStringLiteral("--port=%1").arg(device)}, true);
        QVERIFY(app->initResult);
        CMainFrame* frame = app->Frame();
        const QString notFound = QStringLiteral("COM1 (%1): not found").arg(device);
        QCOMPARE(frame->GetMessageText(), notFound);

        showPrompt(frame, QStringLiteral("Open an existing document"));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Open an existing document"));
        showPrompt(frame, QString());
        QCOMPARE(frame->GetMessageText(), notFound);

        QVERIFY(QFile::link(SlavePath(*pty), device));
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetMessageText(), QStringLiteral("Ready"), kDeadlineMs);

        // A prompt shown while the line goes away gives way to the new state, not to "Ready".
        showPrompt(frame, QStringLiteral("Open an existing document"));
        pty->close();
        QTest::qWait(200);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Open an existing document"));
        showPrompt(frame, QString());
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetMessageText(), QStringLiteral("COM1 (%1): disconnected, waiting for it to come back").arg(device),
                                  kDeadlineMs);
    }

    // The device given to --port is kept as the path it names from where the program started:
    // a name without a slash is under /dev, COMn is /dev/ttyS(n-1), any other relative path is
    // made absolute.
    void portIsKeptAsAPath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("relative") << "./ttyV0" << "$START/ttyV0";
        QTest::newRow("relative, above") << "../start/ttyV0" << "$START/ttyV0";
        QTest::newRow("bare name") << "ttyUSB7" << "/dev/ttyUSB7";
        QTest::newRow("port name") << "COM2" << "/dev/ttyS1";
    }

    void portIsKeptAsAPath()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        Sandbox box;
        const QString start = box.path(QStringLiteral("start"));
        QVERIFY(QDir().mkpath(start));
        kept.replace(QStringLiteral("$START"), QDir(start).canonicalPath());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(start));
        auto app = StartApp({QStringLiteral("--port=%1").arg(given)});
        QDir::setCurrent(before);
        QVERIFY(app->initResult);
        QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), kept);
        QCOMPARE(box.Settings()->value(QString::fromUtf8(SETTINGS_COM1_DEVICE)).toString(), kept);
    }

    // --baud sets the line rate for this start and the later ones; --baud= forgets it. A rate
    // that is no number ends the start at once with exit code 2.
    void baudOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("later");
        QTest::newRow("--baud=RATE") << QStringList{"--baud=115200"} << true << 115200 << 115200;
        QTest::newRow("--baud RATE") << QStringList{"--baud", "57600"} << true << 57600 << 57600;
        QTest::newRow("--baud= forgets") << QStringList{"--baud="} << true << 9600 << 9600;
        QTest::newRow("not a number") << QStringList{"--baud=fast"} << false << 9600 << 38400;
        QTest::newRow("zero") << QStringList{"--baud=0"} << false << 9600 << 38400;
        QTest::newRow("negative") << QStringList{"--baud=-9600"} << false << 9600 << 38400;
    }

    void baudOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, now);
        QFETCH(int, later);
        Sandbox box;
        box.Settings()->setValue(QString::fromUtf8(SETTINGS_COM1_BAUD), 38400);
        {
            auto app = StartApp(arguments);
            QCOMPARE(bool(app->initResult), started);
            if (!started) {
                QCOMPARE(app->m_nExitCodeOnInitFailure, 2);
                QVERIFY(!app->m_pMainWnd);
            }
            QCOMPARE(SerialBaudRateForPortName(QStringLiteral("COM1")), now);
        }
        SetPortBaudRate(QStringLiteral("COM1"), 0);
        auto next = StartApp({});
        QVERIFY(next->initResult);
        QCOMPARE(SerialBaudRateForPortName(QStringLiteral("COM1")), later);
    }
};

KIVREL_TEST_MAIN(TestSerialLine)
#include "tst_serial_line.moc"
