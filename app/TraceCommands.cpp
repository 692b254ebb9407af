// The Trace menu: what the picture shows of the samples (freeze, zoom, trigger, measurements)
// and how long a sample takes.

#include <QDeadlineTimer>

#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "app/MainFrame.h"
#include "app/RememberedLine.h"
#include "app/SampleRateDialog.h"
#include "app/TriggerDialog.h"
#include "framework/WinApp.h"
#include "view/KivrelView.h"

namespace {

CKivrelView* kivrelView(const CFrameWnd* frame) { return dynamic_cast<CKivrelView*>(frame->GetActiveView()); }

}  // namespace

void CMainFrame::OnTraceFreeze()
{
    if (CKivrelView* view = kivrelView(this))
        view->SetFrozen(!view->IsFrozen());
}

void CMainFrame::OnUpdateTraceFreeze(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->IsFrozen() ? 1 : 0);
}

void CMainFrame::OnTraceZoomIn()
{
    if (CKivrelView* view = kivrelView(this))
        view->ZoomIn();
}

void CMainFrame::OnUpdateTraceZoomIn(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view && view->GetZoom().level > Zoom::IN_MOST);
}

void CMainFrame::OnTraceZoomOut()
{
    if (CKivrelView* view = kivrelView(this))
        view->ZoomOut();
}

void CMainFrame::OnUpdateTraceZoomOut(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view && view->GetZoom().level < Zoom::OUT_MOST);
}

void CMainFrame::OnTraceActualSize()
{
    if (CKivrelView* view = kivrelView(this))
        view->ActualSize();
}

void CMainFrame::OnUpdateTraceActualSize(CCmdUI* pCmdUI) { pCmdUI->Enable(kivrelView(this) != nullptr); }

void CMainFrame::OnTraceTrigger()
{
    CKivrelView* view = kivrelView(this);
    if (!view)
        return;
    auto* dialog = new CTriggerDialog(view->Trigger(), GetMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] {
        // The view may have gone while the dialog was open.
        if (CKivrelView* shown = kivrelView(this))
            shown->SetTrigger(dialog->Settings());
    });
    dialog->open();
}

void CMainFrame::OnUpdateTraceTrigger(CCmdUI* pCmdUI) { pCmdUI->Enable(kivrelView(this) != nullptr); }

void CMainFrame::OnTraceArm()
{
    if (CKivrelView* view = kivrelView(this); view && view->Trigger().mode == TriggerMode::Single)
        view->ArmTrigger();
}

void CMainFrame::OnUpdateTraceArm(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view && view->Trigger().mode == TriggerMode::Single);
}

void CMainFrame::OnTraceMeasurements()
{
    if (CKivrelView* view = kivrelView(this))
        view->ShowMeasurements(!view->MeasurementsShown());
}

void CMainFrame::OnUpdateTraceMeasurements(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->MeasurementsShown() ? 1 : 0);
}

void CMainFrame::OnTraceSampleRate()
{
    const QString port = QStringLiteral("COM1");
    const double lineRate = CLineTiming(SerialBaudRateForPortName(port), SerialFramingForPortName(port)).CharactersPerSecond();
    auto* dialog = new CSampleRateDialog(SampleRateForPortName(port), lineRate, GetMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] { TakeSampleRate(dialog->SamplesPerSecond()); });
    dialog->open();
}

void CMainFrame::TakeSampleRate(double samplesPerSecond)
{
    SetPortSampleRate(QStringLiteral("COM1"), samplesPerSecond);
    // A recording's header holds one rate: at another, it goes on in the next numbered file.
    LineRecording().ContinueAt(Com1Timing().WavFrameRate(), QDeadlineTimer::current().deadline());
    if (CKivrelView* view = kivrelView(this))
        view->TimingChanged();
    RememberSampleRate(*AfxGetApp()->OpenSettings(), samplesPerSecond);
}
