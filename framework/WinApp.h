#pragma once
// CWinApp: the application. It owns the QApplication, the document templates, the settings
// and the recent-file list, carries out the command line and runs the message loop.

#include <QSettings>
#include <QStringList>
#include <memory>
#include <vector>

#include "framework/AppServices.h"
#include "framework/CommandLineInfo.h"
#include "framework/RecentFileMenu.h"
#include "framework/ShellCommands.h"
#include "platform/ShellRegistration.h"

class QApplication;
class CWnd;
class CDocument;
class CDocTemplate;

class CWinApp : public CAppServices, public CShellCommandHost {
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    // Settings go to $XDG_CONFIG_HOME/<m_pszAppName>/<m_pszAppName>.conf; the key names where older
    // versions kept them, carried over once (see ProfileFile.h).
    void SetRegistryKey(const QString& lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    std::unique_ptr<QSettings> OpenSettings() const;

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }
    // Lets the desktop's open requests reach this instance once its window exists.
    void EnableShellOpen() { m_shellCommands.EnableShellOpen(); }
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    platform::ShellTypeInfo ShellTypeInfo() const;

    // The arguments, switches marked by "-"; options the program handled itself are removed first.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // The one way a file is opened: dialog, recent files, command line, drops, the shell.
    CDocument* OpenDocumentFile(const QString& lpszFileName) override;
    void AddToRecentFileList(const QString& lpszPathName) override;
    const QStringList& RecentFiles() const { return m_recentFileMenu.Files(); }

    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();
    // SIGTERM, SIGHUP or SIGINT: ends the program as Exit does.
    void OnEndSignal();

    int DoMessageBox(const QString& prompt, UINT nType, UINT nIDPrompt) override;
    BOOL DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate) override;
    CWnd* GetMainWnd() const override { return m_pMainWnd; }
    void SetMainWnd(CWnd* pWnd) override { m_pMainWnd = pWnd; }
    int TakeCmdShow(const CWnd* pFrame) override;

    QString m_pszAppName;
    QString m_pszRegistryKey;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    QStringList m_arguments;  // without the program name
    int m_nNumPreviewPages = 0;
    bool m_bSaveSettingsOnExit = true;
    // The exit code when InitInstance answers false: a failed start, unless the command was done.
    int m_nExitCodeOnInitFailure = 1;
    bool m_bEndRequested = false;  // an end signal came: the message loop is not to run

    // Destroys the main window, then the templates with their documents (the end of a run).
    void DestroyMainWindow();

    DECLARE_MESSAGE_MAP()

private:
    void NewDocument() override;
    void StartHidden() override;
    void CommandDone(bool bSaveSettings) override;
    void Unregister() override;
    QString ShellOpenChannelName() const override;

    void RecentFilesChanged();

    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CRecentFileMenu m_recentFileMenu;
    CShellCommands m_shellCommands{*this, *this};
};

CWinApp* AfxGetApp();

// The program's entry: makes the QApplication, runs InitInstance, the loop and ExitInstance.
int AfxWinMain(int argc, char** argv);
