// The Trace menu: what the picture shows of the samples (freeze, zoom, trigger, measurements, the
// numbers' range), how long a sample takes and where binary samples begin.

#include <QDeadlineTimer>

#include <algorithm>

#include "acquisition/ChannelHistory.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleDecoder.h"
#include "app/MainFrame.h"
#include "app/RememberedLine.h"
#include "app/SampleRateDialog.h"
#include "app/TriggerDialog.h"
#include "app/VerticalRangeDialog.h"
#include "framework/WinApp.h"
#include "view/KivrelView.h"

namespace {

// Asked again at each use, so menu items and dialogs follow the format in force at that moment.
bool linesBringNumbers() { return IsNumberFormat(SampleFormatForPortName(QStringLiteral("COM1")).format); }

// The channels a trigger can watch: none for bytes; else those the line brought, or will bring.
QStringList channelLabels()
{
    if (!linesBringNumbers())
        return {};
    const ChannelHistory& numbers = ReceivedNumbers();
    // The largest of three counts: with one channel in the format and three already received,
    // three labels are offered. The 1 keeps the list from being empty before the first number
    // arrives, as an empty list tells CTriggerDialog that the line brings bytes.
    const int count = std::max({1, SampleFormatForPortName(QStringLiteral("COM1")).channels, numbers.Channels()});
    QStringList labels;
    for (int c = 0; c < count; ++c)
        labels << numbers.Label(c);
    return labels;
}

}  // namespace

void CMainFrame::OnTraceFreeze()
{
    if (CKivrelView* view = KivrelView())
        view->SetFrozen(!view->IsFrozen());
}

// The check mark is read from the view on each update and not kept here, so it can't drift from
// what the view does.
void CMainFrame::OnUpdateTraceFreeze(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->IsFrozen() ? 1 : 0);
}

void CMainFrame::OnTraceZoomIn()
{
    if (CKivrelView* view = KivrelView())
        view->ZoomIn();
}

void CMainFrame::OnUpdateTraceZoomIn(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    // Zooming in lowers the level: the item is greyed once the level is down at IN_MOST, and its
    // counterpart once it is up at OUT_MOST.
    pCmdUI->Enable(view && view->GetZoom().level > Zoom::IN_MOST);
}

void CMainFrame::OnTraceZoomOut()
{
    if (CKivrelView* view = KivrelView())
        view->ZoomOut();
}

void CMainFrame::OnUpdateTraceZoomOut(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    pCmdUI->Enable(view && view->GetZoom().level < Zoom::OUT_MOST);
}

void CMainFrame::OnTraceActualSize()
{
    if (CKivrelView* view = KivrelView())
        view->ActualSize();
}

void CMainFrame::OnUpdateTraceActualSize(CCmdUI* pCmdUI) { pCmdUI->Enable(KivrelView() != nullptr); }

// open() returns at once, so the new settings arrive later through the accepted signal. The dialog
// frees itself on closing, and as it is also the connection's context, the connection ends with
// it. On Esc the signal isn't sent and the view keeps its trigger.
void CMainFrame::OnTraceTrigger()
{
    CKivrelView* view = KivrelView();
    if (!view)
        return;
    auto* dialog = new CTriggerDialog(view->Trigger(), channelLabels(), GetMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] {
        // The view may have gone while the dialog was open.
        if (CKivrelView* shown = KivrelView())
            shown->SetTrigger(dialog->Settings());
    });
    dialog->open();
}

void CMainFrame::OnUpdateTraceTrigger(CCmdUI* pCmdUI) { pCmdUI->Enable(KivrelView() != nullptr); }

void CMainFrame::OnTraceArm()
{
    // The mode is tested here as well as in the update handler, so the command does nothing
    // outside Single however it is reached.
    if (CKivrelView* view = KivrelView(); view && view->Trigger().mode == TriggerMode::Single)
        view->ArmTrigger();
}

void CMainFrame::OnUpdateTraceArm(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    pCmdUI->Enable(view && view->Trigger().mode == TriggerMode::Single);
}

void CMainFrame::OnTraceMeasurements()
{
    if (CKivrelView* view = KivrelView())
        view->ShowMeasurements(!view->MeasurementsShown());
}

void CMainFrame::OnUpdateTraceMeasurements(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->MeasurementsShown() ? 1 : 0);
}

// Unlike the other dialogs of this menu, this one needs no view: the rate belongs to the port.
void CMainFrame::OnTraceSampleRate()
{
    const QString port = QStringLiteral("COM1");
    // Worked out from the baud rate and framing alone, so the dialog can offer the line's rate
    // even while another is set. At 9600 baud and 8N1 a character takes 10 bits, which makes 960 a
    // second.
    const double lineRate = CLineTiming(SerialBaudRateForPortName(port), SerialFramingForPortName(port)).CharactersPerSecond();
    auto* dialog = new CSampleRateDialog(SampleRateForPortName(port), lineRate, GetMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] { TakeSampleRate(dialog->SamplesPerSecond()); });
    dialog->open();
}

// Carries a new rate to all that depends on it: first the port, then the recording, which is given
// the frame rate of COM1's timing, then the view if there is one, and last the settings. A rate of
// 0 goes the same way and means the line's own.
void CMainFrame::TakeSampleRate(double samplesPerSecond)
{
    SetPortSampleRate(QStringLiteral("COM1"), samplesPerSecond);
    // A recording's header holds one rate: at another, it goes on in the next numbered file.
    LineRecording().ContinueAt(Com1Timing().WavFrameRate(), QDeadlineTimer::current().deadline());
    if (CKivrelView* view = KivrelView())
        view->TimingChanged();
    // With 0 this removes the entry, so the next start goes by the line again.
    RememberSampleRate(*AfxGetApp()->OpenSettings(), samplesPerSecond);
}

void CMainFrame::OnTraceVerticalRange()
{
    CKivrelView* view = KivrelView();
    // Bytes have no range to set, so the command ends here for them, as it does without a view.
    if (!view || !linesBringNumbers())
        return;
    auto* dialog = new CVerticalRangeDialog(view->FixedVerticalRange(), view->ShownVerticalRange(), GetMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] {
        // Looked up again, as the view may have closed while the dialog was open.
        if (CKivrelView* shown = KivrelView())
            shown->SetVerticalRange(dialog->Range());
    });
    dialog->open();
}

// Bytes are drawn on their own fixed scale.
void CMainFrame::OnUpdateTraceVerticalRange(CCmdUI* pCmdUI) { pCmdUI->Enable(KivrelView() && linesBringNumbers()); }

// When two-byte values are read one byte off, the second byte of one is paired with the first of
// the next. Dropping a single byte brings the pairs back in step. Formats without a fixed binary
// size have no such pairing, so nothing is skipped for them.
void CMainFrame::OnTraceSkipByte()
{
    if (BinaryValueSize(SampleFormatForPortName(QStringLiteral("COM1")).format) == 0)
        return;
    LineDecoder().SkipByte();
    // The byte is skipped even without a view; only the redraw needs one.
    if (CKivrelView* view = KivrelView())
        view->UpdatePicture();
}

void CMainFrame::OnUpdateTraceSkipByte(CCmdUI* pCmdUI) { pCmdUI->Enable(BinaryValueSize(SampleFormatForPortName(QStringLiteral("COM1")).format) > 0); }
