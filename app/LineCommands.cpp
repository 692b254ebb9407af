// The Line menu's connection, recording and export: whether the line is held, the line's bytes as
// they come, and the samples on screen, for other programs.

#include <QDeadlineTimer>
#include <algorithm>

#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/SampleExport.h"
#include "acquisition/SampleStore.h"
#include "app/MainFrame.h"
#include "framework/AppServices.h"
#include "framework/FileDialog.h"
#include "view/KivrelView.h"

namespace {

CKivrelView* kivrelView(const CFrameWnd* frame) { return dynamic_cast<CKivrelView*>(frame->GetActiveView()); }

// Asks where a new file of the given kind goes; an empty path when the user cancelled.
QString askSavePath(QWidget* parent, const QString& title, const QString& filterName, const QString& filterPattern, const QString& suffix)
{
    AfxFileDialogRequest request;
    request.title = title;
    request.filterName = filterName;
    request.filterPattern = filterPattern;
    request.allFilesName = QStringLiteral("All Files (*.*)");
    request.defaultSuffix = suffix;
    request.open = false;
    QString path;
    return AfxRunFileDialog(parent, request, path) ? path : QString();
}

}  // namespace

void CMainFrame::OnLineConnect()
{
    CKivrelView* view = kivrelView(this);
    if (!view)
        return;
    if (view->IsConnected())
        view->Disconnect();
    else
        view->Connect();
}

void CMainFrame::OnUpdateLineConnect(CCmdUI* pCmdUI)
{
    const CKivrelView* view = kivrelView(this);
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetText(view && !view->IsConnected() ? QStringLiteral("&Connect\tCtrl+D") : QStringLiteral("&Disconnect\tCtrl+D"));
}

void CMainFrame::OnLineRecord()
{
    CLineRecorder& recorder = LineRecording();
    if (recorder.IsRecording()) {
        recorder.Stop();
    } else {
        const QString path = askSavePath(GetSafeWidget(), QStringLiteral("Record"), QStringLiteral("WAV Files (*.wav)"), QStringLiteral("*.wav"),
                                         QStringLiteral("wav"));
        if (path.isEmpty())
            return;
        // A file that cannot be made is said in the status bar, like any end of a recording.
        recorder.Start(path, Com1Timing().WavFrameRate(), QDeadlineTimer::current().deadline());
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
    const QString path = askSavePath(GetSafeWidget(), QStringLiteral("Export Samples"), QStringLiteral("CSV or WAV Files (*.csv *.wav)"),
                                     QStringLiteral("*.csv *.wav"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // What the trace draws: ring positions 0 to the ring length - 1, as the picture shows them.
    QString error;
    if (!ExportSamples(path, view->ShownSamples().values, std::max(0, g_ringLength), Com1Timing(), &error))
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}
