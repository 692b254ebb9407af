/*
 * Turns the command line into one start action and, where shell opening is switched on, lets a
 * running instance take further files. Process carries out the action, then listens on the channel
 * if the program goes on, or drops the channel if it is to end. Paths arriving there go to
 * OnShellOpen, which holds them back until the main window can take them.
 */
#include "framework/ShellCommands.h"

#include <QApplication>
#include <QTimer>

#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/FrameWnd.h"
#include "platform/FileNames.h"
#include "platform/ShellOpenChannel.h"

namespace {
constexpr int SHELL_OPEN_RETRY_MS = 250;
}  // namespace

void AfxParseCommandLine(const QStringList& arguments, CCommandLineInfo& rCmdInfo)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A lone "-" is passed on as a plain parameter. Just one dash is taken off, so "--port"
        // arrives as the flag "-port".
        const bool flag = arg.startsWith(QLatin1Char('-')) && arg.size() > 1;
        rCmdInfo.ParseParam(flag ? arg.mid(1) : arg, flag, i == arguments.size() - 1);
    }
}

CShellCommands::CShellCommands(CAppServices& app, CShellCommandHost& host) : m_app(app), m_host(host) {}

CShellCommands::~CShellCommands() = default;

void CShellCommands::StopShellOpen() { m_channel.reset(); }

bool CShellCommands::ListenForShellOpen()
{
    if (!m_bShellOpen)
        return false;
    // CarryOut may have claimed the channel already when Process asks again.
    if (m_channel)
        return true;
    m_channel = std::make_unique<platform::ShellOpenChannel>(m_host.ShellOpenChannelName());
    if (!m_channel->listen([this](const QString& path) { OnShellOpen(path); })) {
        // Back to null, so a later call tries afresh instead of taking the channel for a working
        // one.
        m_channel.reset();
        return false;
    }
    return true;
}

void CShellCommands::OnShellOpen(const QString& path)
{
    // Not inside a dialog or message box of ours, and not before the window exists: wait.
    CWnd* mainWnd = m_app.GetMainWnd();
    if (QApplication::activeModalWidget() || !mainWnd) {
        // Control returns to the event loop meanwhile. The lambda copies the path, since the
        // reference need not outlive this call.
        QTimer::singleShot(SHELL_OPEN_RETRY_MS, qApp, [this, path] { OnShellOpen(path); });
        return;
    }
    if (QWidget* window = mainWnd->GetSafeWidget()) {
        window->raise();
        window->activateWindow();
    }
    m_app.OpenDocumentFile(path);
}

BOOL CShellCommands::Process(CCommandLineInfo& rCmdInfo)
{
    const BOOL result = CarryOut(rCmdInfo);
    if (result)
        ListenForShellOpen();
    else
        StopShellOpen();
    return result;
}

BOOL CShellCommands::CarryOut(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileDDE:
        // A shell open request: the instance already running takes the file, if there is one.
        // Claiming the channel first means one of several starts at once becomes that instance.
        if (!rCmdInfo.m_strFileName.isEmpty()) {
            // Made absolute before it is sent, as the receiving instance may have another working
            // folder.
            const QString path = platform::absolutePath(rCmdInfo.m_strFileName);
            // If the claim succeeds, the file opens here. If it fails and another instance takes
            // the path, this one ends. If both fail, the file still opens here.
            if (m_bShellOpen && !ListenForShellOpen() && platform::ShellOpenChannel::forward(m_host.ShellOpenChannelName(), path)) {
                m_host.CommandDone(false);
                return FALSE;
            }
            return m_app.OpenDocumentFile(path) != nullptr;
        }
        // Without a file name the request is an ordinary start with a new document.
        [[fallthrough]];
    case CCommandLineInfo::FileNew:
        m_host.NewDocument();
        return m_app.GetMainWnd() != nullptr;
    case CCommandLineInfo::FileOpen:
        return m_app.OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        m_host.StartHidden();
        if (m_app.OpenDocumentFile(rCmdInfo.m_strFileName)) {
            if (auto* frame = dynamic_cast<CFrameWnd*>(m_app.GetMainWnd()))
                frame->OnCmdMsg(ID_FILE_PRINT_DIRECT, CmdCode::Command);
            m_host.CommandDone(true);
        }
        // FALSE even after printing: the work is done, and Process stops listening.
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        m_host.Unregister();
        m_host.CommandDone(false);
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AFX_IDP_UNREG_DONE);
        return FALSE;
    }
    // Commands without a case above need no action, and the program goes on.
    return TRUE;
}
