// The Line menu's connection, recording and export: whether the line is held, the line's bytes (or
// numbers) as they come, and the samples on screen, for other programs. Save in a numbers format
// says what a capture holds.

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "acquisition/ChannelHistory.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/NumberExport.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleExport.h"
#include "acquisition/SampleStore.h"
#include "app/MainFrame.h"
#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/FileDialog.h"
#include "framework/WinApp.h"
#include "view/KivrelView.h"

namespace {

bool com1TakesNumbers() { return IsNumberFormat(SampleFormatForPortName(QStringLiteral("COM1")).format); }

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
    CKivrelView* view = KivrelView();
    if (!view)
        return;
    if (view->IsConnected())
        view->Disconnect();
    else
        view->Connect();
}

void CMainFrame::OnUpdateLineConnect(CCmdUI* pCmdUI)
{
    const CKivrelView* view = KivrelView();
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetText(view && !view->IsConnected() ? QStringLiteral("&Connect\tCtrl+D") : QStringLiteral("&Disconnect\tCtrl+D"));
}

void CMainFrame::OnLineRecord()
{
    CLineRecorder& recorder = LineRecording();
    if (recorder.IsRecording()) {
        recorder.Stop();
    } else {
        const bool numbers = com1TakesNumbers();
        const QString path = numbers ? askSavePath(GetSafeWidget(), QStringLiteral("Record"), QStringLiteral("CSV or WAV Files (*.csv *.wav)"),
                                                   QStringLiteral("*.csv *.wav"), QStringLiteral("csv"))
                                     : askSavePath(GetSafeWidget(), QStringLiteral("Record"), QStringLiteral("WAV Files (*.wav)"),
                                                   QStringLiteral("*.wav"), QStringLiteral("wav"));
        if (path.isEmpty())
            return;
        // A file that cannot be made is said in the status bar, like any end of a recording.
        const qint64 now = QDeadlineTimer::current().deadline();
        if (numbers)
            recorder.StartNumbers(path, ReceivedNumbers(), Com1Timing(), now);
        else
            recorder.Start(path, Com1Timing().WavFrameRate(), now);
    }
    if (CKivrelView* view = KivrelView())
        view->ShowStatus();
}

void CMainFrame::OnUpdateLineRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(LineRecording().IsRecording() ? QStringLiteral("Stop &Recording\tCtrl+R") : QStringLiteral("&Record...\tCtrl+R"));
}

void CMainFrame::OnLineExport()
{
    CKivrelView* view = KivrelView();
    if (!view)
        return;
    const QString path = askSavePath(GetSafeWidget(), QStringLiteral("Export Samples"), QStringLiteral("CSV or WAV Files (*.csv *.wav)"),
                                     QStringLiteral("*.csv *.wav"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    // Numbers: every row the line's history holds, each channel's values as received.
    const bool written = com1TakesNumbers()
                             ? ExportNumbers(path, ReceivedNumbers(), ReceivedNumbers().Begin(), ReceivedNumbers().End(), Com1Timing(), &error)
                             // What the trace draws: ring positions 0 to the ring length - 1, as the picture shows them.
                             : ExportSamples(path, view->ShownSamples().values, std::max(0, g_ringLength), Com1Timing(), &error);
    if (!written)
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI)
{
    // Said once a run: whoever saves bytes on purpose is not asked again.
    static bool said = false;
    if (said || nCode != CmdCode::Command || (nID != ID_FILE_SAVE && nID != ID_FILE_SAVE_AS) || !com1TakesNumbers())
        return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
    said = true;
    auto* box = new QMessageBox(QMessageBox::Information, AfxGetApp()->m_pszAppName,
                                QStringLiteral("A capture file holds the line's bytes, not the numbers read from them.\n"
                                               "Export writes the numbers as CSV or WAV."),
                                QMessageBox::NoButton, GetSafeWidget());
    QPushButton* exportButton = box->addButton(QStringLiteral("Export..."), QMessageBox::AcceptRole);
    QPushButton* bytesButton = box->addButton(QStringLiteral("Save Bytes"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(exportButton);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [this, box, exportButton, bytesButton, nID] {
        if (box->clickedButton() == exportButton) {
            OnLineExport();
        } else if (box->clickedButton() == bytesButton) {
            CFrameWnd::OnCmdMsg(nID, CmdCode::Command);
            UpdateCommandUI();
        }
    });
    box->open();
    return TRUE;
}
