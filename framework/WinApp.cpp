/*
 * Runs the program from start to end and carries out its application-wide commands. AfxWinMain
 * takes the one CWinApp object, made before it is called, and leads it through InitInstance, Run
 * and ExitInstance before destroying the main window. In between, the object opens documents
 * through its template, keeps the recent files and settings, and shows message boxes and file
 * dialogs. Shell commands report back through NewDocument, StartHidden, CommandDone and
 * Unregister, which set the state that the start-up and the exit read later.
 */
#include "framework/WinApp.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "framework/AfxIds.h"
#include "framework/AppSettings.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FileException.h"
#include "framework/FrameWnd.h"
#include "framework/ProfileFile.h"
#include "framework/ProgramEnd.h"
#include "framework/ShellFileTypes.h"
#include "framework/Strings.h"
#include "platform/FileNames.h"
#include "platform/ShellOpenChannel.h"

namespace {
CWinApp* g_pApp = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CAppServices)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return g_pApp; }

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = QString::fromUtf8(lpszAppName);
    // The object made last is the one AfxGetApp answers.
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The window goes while AfxGetApp still answers this object. After a normal run this is the
    // second call, which finds a null window pointer.
    DestroyMainWindow();
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return QApplication::exec(); }

int CWinApp::ExitInstance()
{
    // Stays off after a command that must leave the settings as they are; writing here would bring
    // removed settings back.
    if (m_bSaveSettingsOnExit)
        SaveStdProfileSettings();
    return 0;
}

void CWinApp::SetRegistryKey(const QString& lpszRegistryKey) { m_pszRegistryKey = lpszRegistryKey; }

std::unique_ptr<QSettings> CWinApp::OpenSettings() const
{
    // Each call opens a settings object of its own; QSettings writes out pending changes when it
    // is destroyed, so a caller's changes are stored once its pointer goes.
    return AfxOpenProfile(m_pszAppName, m_pszRegistryKey);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    auto settings = OpenSettings();
    m_recentFileMenu.Load(*settings, int(nMaxMRU));
    m_nNumPreviewPages = AfxReadPreviewPages(*settings);
}

void CWinApp::SaveStdProfileSettings()
{
    auto settings = OpenSettings();
    m_recentFileMenu.Save(*settings);
    AfxWritePreviewPages(*settings, m_nNumPreviewPages);
}

void CWinApp::RecentFilesChanged()
{
    // Written at once, so that neither a crash nor a power cut loses an entry.
    if (m_bSaveSettingsOnExit)
        m_recentFileMenu.Save(*OpenSettings());
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.emplace_back(pTemplate); }

// Without a template the type has no identifier, and registering or unregistering does nothing.
platform::ShellTypeInfo CWinApp::ShellTypeInfo() const { return AfxShellTypeInfo(GetDocTemplate(), m_pszAppName); }

void CWinApp::RegisterShellFileTypes(BOOL) { AfxRegisterShellFileTypes(ShellTypeInfo()); }

void CWinApp::UnregisterShellFileTypes() { AfxUnregisterShellFileTypes(ShellTypeInfo()); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) { AfxParseCommandLine(m_arguments, rCmdInfo); }

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) { return m_shellCommands.Process(rCmdInfo); }

void CWinApp::NewDocument()
{
    // The command is routed first, so a handler for ID_FILE_NEW in a message map takes precedence;
    // OnFileNew steps in when none takes it.
    if (!OnCmdMsg(ID_FILE_NEW, CmdCode::Command))
        OnFileNew();
}

void CWinApp::StartHidden() { m_nCmdShow = SW_HIDE; }

void CWinApp::CommandDone(bool bSaveSettings)
{
    if (!bSaveSettings)
        m_bSaveSettingsOnExit = false;
    // A command that is done makes InitInstance fail in order to end the program; this code turns
    // that into an exit with success.
    m_nExitCodeOnInitFailure = 0;
}

void CWinApp::Unregister()
{
    UnregisterShellFileTypes();
    AfxRemoveProfile(m_pszAppName, m_pszRegistryKey);
}

QString CWinApp::ShellOpenChannelName() const { return platform::shellOpenChannelName(m_pszAppName, OpenSettings()->fileName()); }

CDocument* CWinApp::OpenDocumentFile(const QString& lpszFileName)
{
    CDocTemplate* tmpl = GetDocTemplate();
    if (!tmpl)
        return nullptr;
    if (lpszFileName.isEmpty()) {
        // An empty name is a file that is not there, like any other.
        AfxMessageBox(CFileException(CFileException::fileNotFound, lpszFileName).Message(), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    QString path = lpszFileName;
    // The length test keeps a lone quote, which is its own start and end, from being cut. A quoted
    // name of 5 characters, "a b", leaves the 3 in the middle.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    // Must come before the comparison below: a relative name would not match the full path of the
    // open document.
    path = platform::absolutePath(path);
    // The file that is already the document is not read again.
    if (CDocument* doc = tmpl->GetOnlyDocument(); doc && !doc->GetPathName().isEmpty() && doc->GetPathName() == path) {
        // The document is returned as it stands, with its unsaved changes; its window only comes
        // to the front.
        if (m_pMainWnd && m_pMainWnd->GetSafeWidget())
            m_pMainWnd->GetSafeWidget()->activateWindow();
        return doc;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDocument* doc = tmpl->OpenDocumentFile(path);
    QApplication::restoreOverrideCursor();
    return doc;
}

void CWinApp::AddToRecentFileList(const QString& lpszPathName)
{
    if (m_recentFileMenu.Add(lpszPathName))
        RecentFilesChanged();
}

void CWinApp::OnFileNew()
{
    // For the template an empty name means a new document, unlike in OpenDocumentFile above, where
    // it is an error.
    if (CDocTemplate* tmpl = GetDocTemplate())
        tmpl->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    QString fileName;
    if (DoPromptFileName(fileName, AFX_IDS_OPENFILE, TRUE, nullptr))
        OpenDocumentFile(fileName);
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_recentFileMenu.Open(nID, *this))
        RecentFilesChanged();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        m_recentFileMenu.UpdateMenu(*frame, pCmdUI);
}

void CWinApp::OnAppExit() { AfxCloseMainWindow(m_pMainWnd); }

void CWinApp::OnEndSignal()
{
    // The flag covers a signal that arrives during InitInstance, before there is a loop to end;
    // AfxWinMain reads it before starting one.
    m_bEndRequested = true;
    AfxEndOnSignal(m_pMainWnd);
}

int CWinApp::DoMessageBox(const QString& prompt, UINT nType, UINT)
{
    // Without a window system nobody could answer a box: the message goes to standard output.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fputs(qPrintable(prompt + QLatin1Char('\n')), stdout);
        return 1;  // IDOK
    }
    // The box has a parent only while the main window is visible; before that it stands alone.
    QMessageBox box(QMessageBox::Warning, m_pszAppName, prompt, QMessageBox::Ok,
                    m_pMainWnd && m_pMainWnd->IsWindowVisible() ? m_pMainWnd->GetSafeWidget() : nullptr);
    if (!(nType & MB_ICONEXCLAMATION))
        box.setIcon(QMessageBox::NoIcon);
    // A prompt names files and what the system said: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // OK is the only button, so closing the box in another way gives the same answer.
    return 1;  // IDOK
}

BOOL CWinApp::DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // The caller's template wins over the default one; with neither, the dialog offers just the
    // filter for all files.
    CDocTemplate* tmpl = pTemplate ? pTemplate : GetDocTemplate();
    AfxFileDialogRequest request;
    request.title = AfxLoadString(nIDSTitle);
    request.allFilesName = AfxLoadString(AFX_IDS_ALLFILTER);
    request.open = bOpenFileDialog != FALSE;
    if (tmpl) {
        QString extension;
        tmpl->GetDocString(request.filterName, CDocTemplate::filterName);
        tmpl->GetDocString(extension, CDocTemplate::filterExt);
        if (!extension.isEmpty()) {
            // An extension ".foo" gives the pattern "*.foo" and the suffix "foo", without its dot.
            request.filterPattern = QLatin1Char('*') + extension;
            request.defaultSuffix = extension.mid(1);
        }
    }
    QWidget* parent = m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr;
    return AfxRunFileDialog(parent, request, fileName) ? TRUE : FALSE;
}

int CWinApp::TakeCmdShow(const CWnd* pFrame)
{
    // -1 means that no state was asked for. A frame that is not the main window reads the state
    // but leaves it for the main window to use up.
    const int show = m_nCmdShow != -1 ? m_nCmdShow : SW_SHOW;
    if (m_pMainWnd == pFrame)
        m_nCmdShow = -1;  // the start-up show state is used once
    return show;
}

void CWinApp::DestroyMainWindow()
{
    // Open requests stop first, so that none comes in while the window and the templates go.
    m_shellCommands.StopShellOpen();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_templates.clear();
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // The menu bar is the frame's own, in the window, on every desktop; asking the session bus
    // for a global menu would also cost a round trip (or a bus started for us) at every start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // QApplication takes its own options out of argc and argv, so the arguments decoded below are
    // those left for the program.
    QApplication qtApp(argc, argv);
    // A name not given to the constructor comes from the string table. It must be set before
    // InitInstance, since settings and registration are found by it.
    if (app->m_pszAppName.isEmpty())
        app->m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    QApplication::setApplicationName(app->m_pszAppName);
    app->m_arguments = platform::decodeArguments(argc, argv);

    int result = 0;
    CProgramEnd programEnd([app] { app->OnEndSignal(); }, [app] { app->ExitInstance(); });
    if (app->InitInstance()) {
        // When an end was requested during start-up the loop is skipped and the result stays 0.
        if (!app->m_bEndRequested)
            result = programEnd.RunLoop([app] { return app->Run(); });
    } else {
        result = app->m_nExitCodeOnInitFailure;
    }
    // Runs after a failed start as well. Its code counts only when the result so far is 0, so an
    // earlier failure is not covered up.
    const int exitCode = app->ExitInstance();
    if (result == 0)
        result = exitCode;
    // Widgets must go before qtApp, which ends with this function; the destructor of the
    // application object may run only later.
    app->DestroyMainWindow();
    return result;
}
