// Line > Disconnect lets the line go so that another program can have it, and a capture the user
// opens while the line is read stays on screen: the line is let go, and the message pane says how
// to read it again.

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <cstring>

#include "AppFixture.h"
#include "Deadline.h"
#include "HeldLine.h"
#include "PseudoTerminal.h"
#include "TestMain.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleStore.h"
#include "framework/Document.h"
#include "res/KivrelResources.h"

namespace {


// The store's first bytes, where a capture's samples go.
QByteArray storeStart(int count) { return QByteArray(reinterpret_cast<const char*>(g_samples), count); }

void dropOnWindow(CMainFrame* frame, const QString& file)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->GetMainWindow(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->GetMainWindow(), &drop);
}

}  // namespace

class TestDisconnect : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;

    QString device() const { return QString::fromStdString(m_pty->slavePath()); }

private slots:
    void init()
    {
        m_pty = std::make_unique<PseudoTerminal>();
        if (!m_pty->isOpen())
            QSKIP("this machine offers no pseudo-terminals");
        std::memset(g_samples, 0, sizeof g_samples);
        g_writeIndex = 0;
    }

    void cleanup()
    {
        SetPortDevice(QStringLiteral("COM1"), QString());
        m_pty.reset();
    }

    // Disconnect lets go of everything at once and reads nothing; a recording ends. Connect holds
    // and reads the line again. The menu item says what it will do.
    void disconnectAndConnectAgain()
    {
        Sandbox box;
        auto app = StartApp({QStringLiteral("--port=%1").arg(device())}, true);
        CMainFrame* frame = app->Frame();
        auto* view = dynamic_cast<CKivrelView*>(frame->GetActiveView());
        QAction* connect = frame->GetCommandAction(ID_LINE_CONNECT);
        QCOMPARE(connect->text(), QStringLiteral("&Disconnect\tCtrl+D"));
        QVERIFY(LineHeld(*m_pty));
        QVERIFY(LineRecording().Start(box.path(QStringLiteral("line.wav")), 960, 0));

        QVERIFY(frame->SendCommand(ID_LINE_CONNECT));
        QVERIFY(!LineHeld(*m_pty));
        QVERIFY(!LineRecording().IsRecording());
        QVERIFY(!view->IsConnected());
        frame->UpdateCommandUI();
        QCOMPARE(connect->text(), QStringLiteral("&Connect\tCtrl+D"));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Disconnected; Line > Connect (Ctrl+D) to read COM1 again"));
        QVERIFY(m_pty->write("\x11\x22"));
        QTest::qWait(200);
        QCOMPARE(g_writeIndex, 0);

        QVERIFY(frame->SendCommand(ID_LINE_CONNECT));
        QVERIFY(LineHeld(*m_pty));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
        frame->UpdateCommandUI();
        QCOMPARE(connect->text(), QStringLiteral("&Disconnect\tCtrl+D"));
        QVERIFY(m_pty->write("\x33"));
        QTRY_COMPARE_WITH_TIMEOUT(g_writeIndex, 1, kDeadlineMs);
        QCOMPARE(g_samples[0], 0x33);
    }

    // However the capture comes, it stays: the line is let go and what it sends is not read.
    void captureStaysOnScreen_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Open") << "open";
        QTest::newRow("recent file") << "recent";
        QTest::newRow("dropped") << "drop";
        QTest::newRow("command line") << "command line";
    }

    void captureStaysOnScreen()
    {
        QFETCH(QString, route);
        Sandbox box;
        const QString capture = box.WriteCapture(QStringLiteral("kept.bin"), "\x01\x02\x03");
        QStringList arguments{QStringLiteral("--port=%1").arg(device())};
        if (route == QLatin1String("command line"))
            arguments << capture;
        if (route == QLatin1String("recent"))
            StartApp({capture});  // puts it on the recent-file list
        auto app = StartApp(arguments, true);
        CMainFrame* frame = app->Frame();
        if (route == QLatin1String("open")) {
            app->promptAnswer = capture;
            QVERIFY(frame->SendCommand(ID_FILE_OPEN));
        } else if (route == QLatin1String("recent")) {
            QVERIFY(frame->SendCommand(ID_FILE_MRU_FILE1));
        } else if (route == QLatin1String("drop")) {
            dropOnWindow(frame, capture);
        }
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetActiveDocument()->GetPathName(), capture, kDeadlineMs);
        QVERIFY(!LineHeld(*m_pty));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Disconnected - showing kept.bin; Line > Connect (Ctrl+D) to read COM1 again"));
        QVERIFY(m_pty->write("\xAA\xBB\xCC\xDD"));
        QTest::qWait(200);
        QCOMPARE(storeStart(3), QByteArray("\x01\x02\x03"));
    }
};

KIVREL_TEST_MAIN(TestDisconnect)
#include "tst_disconnect.moc"
