#pragma once
// The application as the framework's lower classes see it: documents, templates and frames ask
// it for message boxes, file names, the recent-file list, the main window and the last stop of
// the command route without knowing CWinApp. The object made last registers itself, so a test
// can stand in a fake for the whole application.

#include <QString>

#include "framework/CmdTarget.h"

class CDocTemplate;
class CDocument;
class CWnd;

class CAppServices : public CCmdTarget {
public:
    CAppServices();
    ~CAppServices() override;
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;

    // Every message box and file dialog goes through these, so tests can answer them.
    virtual int DoMessageBox(const QString& prompt, UINT nType, UINT nIDPrompt) = 0;
    virtual BOOL DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate) = 0;
    virtual void AddToRecentFileList(const QString& lpszPathName) = 0;
    // The one way a file is opened: dialog, recent files, command line, drops, the shell.
    virtual CDocument* OpenDocumentFile(const QString& lpszFileName) = 0;

    virtual CWnd* GetMainWnd() const = 0;
    virtual void SetMainWnd(CWnd* pWnd) = 0;
    // How pFrame is to be shown; the start-up show state is used up by the main window.
    virtual int TakeCmdShow(const CWnd* pFrame) = 0;
};

// The registered application, or nullptr when there is none.
CAppServices* AfxGetAppServices();
CWnd* AfxGetMainWnd();
int AfxMessageBox(const QString& text, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
