// The serial line as the user meets it: its state in the status bar.

#include <QMainWindow>
#include <QStatusTipEvent>

#include "AppFixture.h"
#include "PseudoTerminal.h"
#include "framework/SerialDevices.h"

namespace {

constexpr int kDeadlineMs = 15000;  // generous: the machine may be busy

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
        AfxSetPortDevice(QStringLiteral("COM1"), QString());
        AfxSetPortBaudRate(QStringLiteral("COM1"), 0);
    }

    // Where the pane would say "Ready", it names the device and what keeps it from opening;
    // prompts still take the pane for a while. The device showing up later is taken up by
    // itself and "Ready" comes back; when it goes, the pane says so.
    void stateInTheStatusBar()
    {
        PseudoTerminal pty;
        if (!pty.isOpen())
            QSKIP("this machine offers no pseudo-terminals");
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

        QVERIFY(QFile::link(QString::fromStdString(pty.slavePath()), device));
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetMessageText(), QStringLiteral("Ready"), kDeadlineMs);

        // A prompt shown while the line goes away gives way to the new state, not to "Ready".
        showPrompt(frame, QStringLiteral("Open an existing document"));
        pty.close();
        QTest::qWait(200);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Open an existing document"));
        showPrompt(frame, QString());
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetMessageText(), QStringLiteral("COM1 (%1): disconnected, waiting for it to come back").arg(device),
                                  kDeadlineMs);
    }
};

QTEST_MAIN(TestSerialLine)
#include "tst_serial_line.moc"
