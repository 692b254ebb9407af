// Trace > Trigger and Trace > Sample Rate: what the dialogs show and take, window-modal over the
// window; the sample rate kept with the line for the next start and followed by the timing and
// a recording.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "TestMain.h"
#include "AppFixture.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "app/SampleRateDialog.h"
#include "app/TriggerDialog.h"
#include "app/VerticalRangeDialog.h"
#include "res/KivrelResources.h"

namespace {

CKivrelView* viewOf(CMainFrame* frame) { return dynamic_cast<CKivrelView*>(frame->GetActiveView()); }

// The dialog the command opened, if it is window-modal over the window.
template <typename Dialog>
Dialog* openDialog(CMainFrame* frame, UINT command)
{
    if (!frame->SendCommand(command))
        return nullptr;
    // One closed before waits for its deletion, hidden.
    for (Dialog* dialog : frame->GetMainWindow()->findChildren<Dialog*>())
        if (dialog->isVisible())
            return dialog->windowModality() == Qt::WindowModal ? dialog : nullptr;
    return nullptr;
}

// Types text over what the spin box shows.
void typeOver(QAbstractSpinBox* box, const QString& text)
{
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace

class TestTraceDialogs : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetPortSampleRate(QStringLiteral("COM1"), 0);
        SetPortBaudRate(QStringLiteral("COM1"), 0);
        LineRecording().Stop();
    }

    // The dialog opens on the view's trigger, the level in two hexadecimal digits, and answers
    // what was typed and chosen.
    void triggerDialogRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("levelText");
        QTest::newRow("the default") << int(TriggerMode::Off) << int(TriggerEdge::Rising) << 0x80 << 50 << "0x80";
        QTest::newRow("single, falling, low") << int(TriggerMode::Single) << int(TriggerEdge::Falling) << 0x05 << 0 << "0x05";
        QTest::newRow("normal, either, top") << int(TriggerMode::Normal) << int(TriggerEdge::Either) << 0xFF << 100 << "0xFF";
    }

    void triggerDialogRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(int, edge);
        QFETCH(int, level);
        QFETCH(int, position);
        QFETCH(QString, levelText);
        const TriggerSettings given{TriggerMode(mode), TriggerEdge(edge), double(level), position};
        CTriggerDialog dialog(given);
        QCOMPARE(dialog.Settings(), given);
        auto* levelBox = dialog.findChild<QSpinBox*>(QStringLiteral("level"));
        QCOMPARE(levelBox->text(), levelText);
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("position"))->text(), QStringLiteral("%1 %").arg(position));

        dialog.findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentIndex(int(TriggerMode::Auto));
        dialog.findChild<QComboBox*>(QStringLiteral("edge"))->setCurrentIndex(int(TriggerEdge::Falling));
        typeOver(levelBox, QStringLiteral("a7"));
        typeOver(dialog.findChild<QSpinBox*>(QStringLiteral("position")), QStringLiteral("30"));
        QCOMPARE(dialog.Settings(), (TriggerSettings{TriggerMode::Auto, TriggerEdge::Falling, 0xA7, 30}));
    }

    // For numbers the dialog offers the channels and takes the level as a decimal number; a level
    // that is no number leaves OK off.
    void triggerDialogForNumbers()
    {
        const TriggerSettings given{TriggerMode::Normal, TriggerEdge::Rising, 512, 50, 1};
        CTriggerDialog dialog(given, {QStringLiteral("temp"), QStringLiteral("hum")});
        QCOMPARE(dialog.Settings(), given);
        auto* channel = dialog.findChild<QComboBox*>(QStringLiteral("channel"));
        QCOMPARE(channel->currentText(), QStringLiteral("hum"));
        auto* level = dialog.findChild<QLineEdit*>(QStringLiteral("level"));
        QCOMPARE(level->text(), QStringLiteral("512"));
        channel->setCurrentIndex(0);
        level->selectAll();
        QTest::keyClicks(level, QStringLiteral("-2.5e-3"));
        QCOMPARE(dialog.Settings(), (TriggerSettings{TriggerMode::Normal, TriggerEdge::Rising, -0.0025, 50, 0}));
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        level->clear();
        QVERIFY(!ok->isEnabled());
    }

    // The range dialog answers none for automatic, or the two numbers typed; a range that spans
    // nothing, or stands upside down, leaves OK off.
    void verticalRangeDialog_data()
    {
        QTest::addColumn<bool>("fixedBefore");
        QTest::addColumn<bool>("choose");  // choose "Set" and type low and high
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("answer");  // "auto" or "LOW..HIGH"
        QTest::newRow("automatic, kept") << false << false << "" << "" << true << "auto";
        QTest::newRow("automatic, then set") << false << true << "-10" << "1e3" << true << "-10..1000";
        QTest::newRow("set, kept") << true << false << "" << "" << true << "0..1023";
        QTest::newRow("upside down") << false << true << "5" << "-5" << false << "";
        QTest::newRow("spans nothing") << false << true << "7" << "7" << false << "";
    }

    void verticalRangeDialog()
    {
        QFETCH(bool, fixedBefore);
        QFETCH(bool, choose);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(bool, okEnabled);
        QFETCH(QString, answer);
        const std::optional<VerticalRange> fixed = fixedBefore ? std::optional(VerticalRange{0, 1023}) : std::nullopt;
        CVerticalRangeDialog dialog(fixed, VerticalRange{-50, 150});
        auto* lowEdit = dialog.findChild<QLineEdit*>(QStringLiteral("low"));
        auto* highEdit = dialog.findChild<QLineEdit*>(QStringLiteral("high"));
        // The numbers start where the picture stands, or at the range set.
        QCOMPARE(lowEdit->text(), fixedBefore ? QStringLiteral("0") : QStringLiteral("-50"));
        QCOMPARE(highEdit->text(), fixedBefore ? QStringLiteral("1023") : QStringLiteral("150"));
        if (choose) {
            dialog.findChild<QRadioButton*>(QStringLiteral("set"))->setChecked(true);
            lowEdit->selectAll();
            QTest::keyClicks(lowEdit, low);
            highEdit->selectAll();
            QTest::keyClicks(highEdit, high);
        }
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(), okEnabled);
        if (!okEnabled)
            return;
        const std::optional<VerticalRange> range = dialog.Range();
        QCOMPARE(range ? QStringLiteral("%1..%2").arg(range->low).arg(range->high) : QStringLiteral("auto"), answer);
    }

    // Trace > Trigger: OK sets the view's trigger, Cancel leaves it; Arm follows Single.
    void triggerThroughTheMenu()
    {
        auto [box, app, frame] = StartedApp();
        CKivrelView* view = viewOf(frame);
        QVERIFY(view);
        auto* dialog = openDialog<CTriggerDialog>(frame, ID_TRACE_TRIGGER);
        QVERIFY(dialog);
        QCOMPARE(dialog->Settings(), TriggerSettings{});
        dialog->findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentIndex(int(TriggerMode::Single));
        typeOver(dialog->findChild<QSpinBox*>(QStringLiteral("level")), QStringLiteral("40"));
        dialog->accept();
        QCOMPARE(view->Trigger(), (TriggerSettings{TriggerMode::Single, TriggerEdge::Rising, 0x40, 50}));
        QVERIFY(frame->IsCommandEnabled(ID_TRACE_ARM));

        dialog = openDialog<CTriggerDialog>(frame, ID_TRACE_TRIGGER);
        QVERIFY(dialog);
        QCOMPARE(dialog->Settings(), view->Trigger());
        dialog->findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentIndex(int(TriggerMode::Off));
        dialog->reject();
        QCOMPARE(view->Trigger().mode, TriggerMode::Single);
    }

    // The dialog offers the line's rate and answers 0 for it, or the samples a second set.
    void sampleRateDialog_data()
    {
        QTest::addColumn<double>("setBefore");
        QTest::addColumn<bool>("choose");      // choose "Set" and type typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("boxEnabled");  // as it opens
        QTest::addColumn<double>("answer");
        QTest::newRow("from the line, kept") << 0.0 << false << "" << false << 0.0;
        QTest::newRow("from the line, then set") << 0.0 << true << "100" << false << 100.0;
        QTest::newRow("set, kept") << 250.5 << false << "" << true << 250.5;
        QTest::newRow("millihertz") << 0.0 << true << "0.125" << false << 0.125;
    }

    void sampleRateDialog()
    {
        QFETCH(double, setBefore);
        QFETCH(bool, choose);
        QFETCH(QString, typed);
        QFETCH(bool, boxEnabled);
        QFETCH(double, answer);
        // 9600 baud 7E2: 11 bits a character, 872.727272... a second.
        CSampleRateDialog dialog(setBefore, 9600.0 / 11);
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("fromLine"))->text(), QStringLiteral("From the &line's rate: 872.727273 samples a second"));
        auto* rate = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("samplesPerSecond"));
        QCOMPARE(rate->isEnabled(), boxEnabled);
        if (choose) {
            dialog.findChild<QRadioButton*>(QStringLiteral("set"))->setChecked(true);
            QVERIFY(rate->isEnabled());
            typeOver(rate, typed);
        }
        QCOMPARE(dialog.SamplesPerSecond(), answer);
    }

    // Trace > Sample Rate: the timing takes the rate set, the settings keep it for the next
    // start, and "from the line" forgets it again.
    void sampleRateThroughTheMenu()
    {
        Sandbox box;
        {
            auto app = StartApp({});
            CMainFrame* frame = app->Frame();
            QCOMPARE(Com1Timing().SampleTime(1, 1000000), 1041);  // 1/960 s at 9600 8N1
            auto* dialog = openDialog<CSampleRateDialog>(frame, ID_TRACE_SAMPLE_RATE);
            QVERIFY(dialog);
            dialog->findChild<QRadioButton*>(QStringLiteral("set"))->setChecked(true);
            typeOver(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("samplesPerSecond")), QStringLiteral("100"));
            dialog->accept();
            QCOMPARE(SampleRateForPortName(QStringLiteral("COM1")), 100.0);
            QCOMPARE(Com1Timing().SampleTime(1, 1000000), 10000);
            QCOMPARE(box.Settings()->value(QStringLiteral("Settings/COM1SampleRate")).toDouble(), 100.0);
        }
        SetPortSampleRate(QStringLiteral("COM1"), 0);
        {
            auto app = StartApp({});
            QCOMPARE(SampleRateForPortName(QStringLiteral("COM1")), 100.0);
            auto* dialog = openDialog<CSampleRateDialog>(app->Frame(), ID_TRACE_SAMPLE_RATE);
            QVERIFY(dialog);
            QCOMPARE(dialog->SamplesPerSecond(), 100.0);
            dialog->findChild<QRadioButton*>(QStringLiteral("fromLine"))->setChecked(true);
            dialog->accept();
            QCOMPARE(SampleRateForPortName(QStringLiteral("COM1")), 0.0);
            QCOMPARE(Com1Timing().SampleTime(1, 1000000), 1041);
            QVERIFY(!box.Settings()->contains(QStringLiteral("Settings/COM1SampleRate")));
        }
    }

    // A recording's header holds one rate: a new sample rate goes on in the next numbered file.
    void sampleRateContinuesTheRecording()
    {
        auto [box, app, frame] = StartedApp();
        CLineRecorder& recorder = LineRecording();
        QVERIFY(recorder.Start(box.path(QStringLiteral("line.wav")), Com1Timing().WavFrameRate(), 0));
        auto* dialog = openDialog<CSampleRateDialog>(frame, ID_TRACE_SAMPLE_RATE);
        QVERIFY(dialog);
        dialog->findChild<QRadioButton*>(QStringLiteral("set"))->setChecked(true);
        typeOver(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("samplesPerSecond")), QStringLiteral("100"));
        dialog->accept();
        QCOMPARE(recorder.CurrentFile(), box.path(QStringLiteral("line-2.wav")));
    }

    // What the settings keep: only a rate a timing takes; anything else is the line's rate.
    void rememberedSampleRate_data()
    {
        QTest::addColumn<QVariant>("kept");
        QTest::addColumn<double>("rate");
        QTest::newRow("nothing") << QVariant() << 0.0;
        QTest::newRow("100") << QVariant(QStringLiteral("100")) << 100.0;
        QTest::newRow("a fraction") << QVariant(QStringLiteral("0.5")) << 0.5;
        QTest::newRow("the most") << QVariant(QStringLiteral("4000000")) << 4000000.0;
        QTest::newRow("beyond the most") << QVariant(QStringLiteral("4000001")) << 0.0;
        QTest::newRow("below a millihertz") << QVariant(QStringLiteral("0.0001")) << 0.0;
        QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << 0.0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("fast")) << 0.0;
        QTest::newRow("nan") << QVariant(QStringLiteral("nan")) << 0.0;
    }

    void rememberedSampleRate()
    {
        QFETCH(QVariant, kept);
        QFETCH(double, rate);
        Sandbox box;
        auto settings = box.Settings();
        if (kept.isValid())
            settings->setValue(QStringLiteral("Settings/COM1SampleRate"), kept);
        QCOMPARE(RememberedSampleRate(*settings), rate);
    }
};

KIVREL_TEST_MAIN(TestTraceDialogs)
#include "tst_trace_dialogs.moc"
