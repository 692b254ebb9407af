// Choosing the line in the window: the old line let go at once, the new one read at its rate
// and kept for the next start; leaving the chooser changes nothing.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "AppFixture.h"
#include "Deadline.h"
#include "HeldLine.h"
#include "PseudoTerminal.h"
#include "TestMain.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleStore.h"
#include "app/LineChooser.h"
#include "res/KivrelResources.h"

namespace {


CLineChooser* openChooser(CMainFrame* frame)
{
    if (!frame->SendCommand(ID_LINE_CHOOSE))
        return nullptr;
    return frame->GetMainWindow()->findChild<CLineChooser*>();
}

// Types line over the address and rate over the rate's text.
void typeLine(CLineChooser* chooser, const QString& line, const QString& rate = {})
{
    auto* address = chooser->findChild<QLineEdit*>(QStringLiteral("address"));
    address->selectAll();
    QTest::keyClicks(address, line);
    if (!rate.isEmpty()) {
        QLineEdit* rateText = chooser->findChild<QComboBox*>(QStringLiteral("rate"))->lineEdit();
        rateText->selectAll();
        QTest::keyClicks(rateText, rate);
    }
}

QString keptLine(const Sandbox& box) { return box.Settings()->value(QString::fromUtf8(SETTINGS_COM1_DEVICE)).toString(); }
QVariant keptRate(const Sandbox& box) { return box.Settings()->value(QString::fromUtf8(SETTINGS_COM1_BAUD)); }

// Whether the view sleeps until the line it holds has bytes: a new line must wake it otherwise.
bool viewSleeps(CMainFrame* frame) { return dynamic_cast<CKivrelView*>(frame->GetActiveView())->m_nPollInterval == 0; }

}  // namespace

class TestChooseLine : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_first;
    std::unique_ptr<PseudoTerminal> m_second;

private slots:
    void init()
    {
        m_first = std::make_unique<PseudoTerminal>();
        m_second = std::make_unique<PseudoTerminal>();
        if (!m_first->isOpen() || !m_second->isOpen())
            QSKIP("this machine offers no pseudo-terminals");
    }

    void cleanup()
    {
        SetPortDevice(QStringLiteral("COM1"), QString());
        SetPortBaudRate(QStringLiteral("COM1"), 0);
        m_first.reset();
        m_second.reset();
    }

    // Enter in the chooser lets go of the line held at once (its lock file, exclusive mode and
    // flock are gone before anything else happens), opens the one typed at the rate typed, reads it, and keeps both
    // for the next start: a link to a terminal is a path, so it is kept.
    void takesTheChosenLine()
    {
        Sandbox box;
        const QString board = box.path(QStringLiteral("board"));
        QVERIFY(QFile::link(QString::fromStdString(m_second->slavePath()), board));
        auto app = StartApp({QStringLiteral("--port=%1").arg(QString::fromStdString(m_first->slavePath()))}, true);
        QVERIFY(app->initResult);
        CMainFrame* frame = app->Frame();
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
        QVERIFY(LineHeld(*m_first));
        QVERIFY(!LineHeld(*m_second));
        QTRY_VERIFY_WITH_TIMEOUT(viewSleeps(frame), kDeadlineMs);

        CLineChooser* chooser = openChooser(frame);
        QVERIFY(chooser);
        QCOMPARE(chooser->findChild<QLineEdit*>(QStringLiteral("address"))->text(), QString::fromStdString(m_first->slavePath()));
        typeLine(chooser, board, QStringLiteral("115200"));
        QTest::keyClick(chooser->findChild<QLineEdit*>(QStringLiteral("address")), Qt::Key_Return);
        QVERIFY(!LineHeld(*m_first));
        QVERIFY(LineHeld(*m_second));
        QCOMPARE(m_second->lineRate(), 115200);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
        QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), board);
        QCOMPARE(keptLine(box), board);
        QCOMPARE(keptRate(box).toInt(), 115200);
        QVERIFY(app->messages.isEmpty());

        // What the new line sends is read; what the old one sends is not.
        const int from = g_writeIndex;
        QVERIFY(m_first->write("old"));
        QVERIFY(m_second->write("\x10\x20\x30"));
        QTRY_COMPARE_WITH_TIMEOUT(g_writeIndex, from + 3, kDeadlineMs);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_samples + from), 3), QByteArray("\x10\x20\x30"));
        QCOMPARE(m_first->pendingOnSlave(), 3);
    }

    // A recording running when a line of another rate is chosen goes on in the next numbered
    // file, whose header holds the new rate, and the status bar says so.
    void recordingGoesOnAtTheNewRate()
    {
        Sandbox box;
        auto app = StartApp({QStringLiteral("--port=%1").arg(QString::fromStdString(m_first->slavePath()))}, true);
        CMainFrame* frame = app->Frame();
        CLineRecorder& recorder = LineRecording();
        QVERIFY(recorder.Start(box.path(QStringLiteral("line.wav")), 960, 0));
        CLineChooser* chooser = openChooser(frame);
        QVERIFY(chooser);
        typeLine(chooser, QString::fromStdString(m_second->slavePath()), QStringLiteral("115200"));
        QTest::keyClick(chooser->findChild<QLineEdit*>(QStringLiteral("address")), Qt::Key_Return);
        QVERIFY(recorder.IsRecording());
        QCOMPARE(recorder.CurrentFile(), box.path(QStringLiteral("line-2.wav")));
        QCOMPARE(recorder.FramesPerSecond(), 11520u);
        QVERIFY2(frame->GetMessageText().contains(QStringLiteral("Recording line-2.wav (the rate changed: 11520 samples a second)")),
                 qPrintable(frame->GetMessageText()));
        recorder.Stop();
    }

    // Esc or Cancel: the line held stays held, nothing is set or kept.
    void leavingChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Esc") << false;
        QTest::newRow("Cancel") << true;
    }

    void leavingChangesNothing()
    {
        QFETCH(bool, cancel);
        Sandbox box;
        const QString kept = keptLine(box);
        const QString first = QString::fromStdString(m_first->slavePath());
        auto app = StartApp({QStringLiteral("--port=%1").arg(first)}, true);
        CMainFrame* frame = app->Frame();
        CLineChooser* chooser = openChooser(frame);
        QVERIFY(chooser);
        typeLine(chooser, QString::fromStdString(m_second->slavePath()), QStringLiteral("57600"));
        if (cancel)
            QTest::mouseClick(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else
            QTest::keyClick(chooser->findChild<QLineEdit*>(QStringLiteral("address")), Qt::Key_Escape);
        QVERIFY(!chooser->isVisible());
        QVERIFY(LineHeld(*m_first));
        QVERIFY(!LineHeld(*m_second));
        QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), first);
        QCOMPARE(SerialBaudRateForPortName(QStringLiteral("COM1")), 9600);
        QCOMPARE(keptLine(box), kept);
        QVERIFY(!keptRate(box).isValid());
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
    }

    // A line that does not open is still the choice: the old one is let go, the state line
    // says why, no message box, and it is kept for the next start.
    void lineThatDoesNotOpenIsStillChosen()
    {
        Sandbox box;
        const QString missing = box.path(QStringLiteral("ttyGONE"));
        auto app = StartApp({QStringLiteral("--port=%1").arg(QString::fromStdString(m_first->slavePath()))}, true);
        CMainFrame* frame = app->Frame();
        QTRY_VERIFY_WITH_TIMEOUT(viewSleeps(frame), kDeadlineMs);
        CLineChooser* chooser = openChooser(frame);
        QVERIFY(chooser);
        typeLine(chooser, missing);
        QTest::keyClick(chooser->findChild<QLineEdit*>(QStringLiteral("address")), Qt::Key_Return);
        QVERIFY(!LineHeld(*m_first));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("COM1 (%1): not found").arg(missing));
        QVERIFY(app->messages.isEmpty());
        QCOMPARE(keptLine(box), missing);
        QCOMPARE(keptRate(box).toInt(), 9600);

        // Taken up by itself once it is there, as a line given on the command line is.
        QVERIFY(QFile::link(QString::fromStdString(m_second->slavePath()), missing));
        QTRY_COMPARE_WITH_TIMEOUT(frame->GetMessageText(), QStringLiteral("Ready"), kDeadlineMs);
    }

    // Double-clicking the line's state opens the chooser; the indicator panes beside it do not.
    void doubleClickOnTheStateOpensTheChooser()
    {
        Sandbox box;
        auto app = StartApp({});
        CMainFrame* frame = app->Frame();
        QLabel* state = nullptr;
        const QList<QLabel*> panes = frame->GetMessageBar()->GetSafeWidget()->findChildren<QLabel*>();
        for (QLabel* pane : panes) {
            if (pane->text() == frame->GetMessageText())
                state = pane;
        }
        QVERIFY(state);
        for (QLabel* pane : panes) {
            if (pane != state)
                QTest::mouseDClick(pane, Qt::LeftButton);
        }
        QVERIFY(!frame->GetMainWindow()->findChild<CLineChooser*>());
        QTest::mouseDClick(state, Qt::LeftButton);
        auto* chooser = frame->GetMainWindow()->findChild<CLineChooser*>();
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
    }
};

KIVREL_TEST_MAIN(TestChooseLine)
#include "tst_choose_line.moc"
