// The Line menu's freeze, recording and export: what the picture shows, the line's bytes as they
// come, and the samples on screen, for other programs.

#include <QDeadlineTimer>
#include <algorithm>

#include "acquisition/LineRecorder.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleExport.h"
#include "acquisition/SampleStore.h"
#include "app/MainFrame.h"
#include "framework/AppServices.h"
#include "framework/FileDialog.h"
#include "view/KivrelView.h"

namespace {

CKivrelView* kivrelView(const CFrameWnd* frame) { return dynamic_cast<CKivrelView*>(frame->GetActiveView()); }

qint32 lineRate() { return SerialBaudRateForPortName(QStringLiteral("COM1")); }

}  // namespace

void CMainFrame::OnLineFreeze()
{
    if (CKivrelView* view = kivrelView(this))
        view->SetFrozen(!view->IsFrozen());
}

void CMainFrame::OnUpdateLineFreeze(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->IsFrozen() ? 1 : 0);
}

void CMainFrame::OnLineRecord()
{
    CLineRecorder& recorder = LineRecording();
    if (recorder.IsRecording()) {
        recorder.Stop();
    } else {
        AfxFileDialogRequest request;
        request.title = QStringLiteral("Record");
        request.filterName = QStringLiteral("WAV Files (*.wav)");
        request.filterPattern = QStringLiteral("*.wav");
        request.allFilesName = QStringLiteral("All Files (*.*)");
        request.defaultSuffix = QStringLiteral("wav");
        request.open = false;
        QString path;
        if (!AfxRunFileDialog(GetSafeWidget(), request, path))
            return;
        // A file that cannot be made is said in the status bar, like any end of a recording.
        recorder.Start(path, WavFrameRate(lineRate()), QDeadlineTimer::current().deadline());
    }
    if (CKivrelView* view = kivrelView(this))
        view->ShowStatus();
}

void CMainFrame::OnUpdateLineRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(LineRecording().IsRecording() ? QStringLiteral("Stop &Recording\tCtrl+R") : QStringLiteral("&Record...\tCtrl+R"));
}

void CMainFrame::OnLineExport()
{
    CKivrelView* view = kivrelView(this);
    if (!view)
        return;
    AfxFileDialogRequest request;
    request.title = QStringLiteral("Export Samples");
    request.filterName = QStringLiteral("CSV or WAV Files (*.csv *.wav)");
    request.filterPattern = QStringLiteral("*.csv *.wav");
    request.allFilesName = QStringLiteral("All Files (*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    request.open = false;
    QString path;
    if (!AfxRunFileDialog(GetSafeWidget(), request, path))
        return;
    // What the trace draws: ring positions 0 to the ring length - 1, as the picture shows them.
    QString error;
    if (!ExportSamples(path, view->ShownSamples().values, std::max(0, g_ringLength), lineRate(), &error))
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}
