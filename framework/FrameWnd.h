#pragma once
// CFrameWnd: the main window with its menu bar, accelerators, bars and one view. Commands go
// to the view, its document, the frame and the application in turn; a command's menu item,
// button and keys are live exactly while something on that route answers it.

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

#include "framework/ControlBars.h"
#include "framework/DocumentObserver.h"
#include "framework/View.h"

class CDocument;
class CDocTemplate;
class QMenu;
class QAction;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd, public CControlBarHost, public CDocumentObserver {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Makes the window with the menu, accelerators, icon and title of resource nIDResource,
    // then sends WM_CREATE; fails when the creation handler answers -1.
    BOOL LoadFrame(UINT nIDResource, CCreateContext* pContext);
    int OnCreate(CREATESTRUCT* lpCreateStruct);

    QMainWindow* GetMainWindow() const override { return qobject_cast<QMainWindow*>(GetSafeWidget()); }
    CView* GetActiveView() const { return m_pActiveView; }
    CDocument* GetActiveDocument() const;
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void OnDocumentTitleChanged() override { OnUpdateFrameTitle(TRUE); }
    void SetTitle(const QString& title) { m_strTitle = title; }

    void EnableDocking(std::uint32_t dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const CRect* lpRect = nullptr);
    void RegisterControlBar(CControlBar* pBar) override;
    void UnregisterControlBar(CControlBar* pBar) override;
    CControlBar* GetControlBar(UINT nID) const;
    // The status bar that shows prompts and the idle message (child 59393), if there is one.
    CStatusBar* GetMessageBar() const;

    // Routes a command along view, document, frame, application.
    BOOL OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI = nullptr) override;
    // Carries out a command if it is live; answers whether it ran.
    BOOL SendCommand(UINT nID);
    // Brings every menu item, button and key binding up to date with the enabling rule.
    void UpdateCommandUI();
    bool IsCommandEnabled(UINT nID);
    QAction* GetCommandAction(UINT nID) override;
    QList<QMenu*> GetTopMenus() const { return m_topMenus; }

    // The message pane: a prompt, or the idle message when the text is empty.
    void SetMessageText(const QString& text);
    QString GetMessageText() const;
    // What the message pane says while no prompt shows; empty restores the standard "Ready".
    void SetIdleMessage(const QString& text);
    void UpdateLockIndicators();

    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnBarCheck(UINT nID);

    // Loads each dropped file, one after the other.
    void OnDropFiles(const QStringList& paths);

    BOOL m_bAutoMenuEnable = TRUE;

    static const CRuntimeClass classCFrameWnd;

    DECLARE_MESSAGE_MAP()

private:
    void BuildMenu(const struct AfxResourceSet& res);
    void BuildAccelerators(const struct AfxResourceSet& res);
    // Stops listening to the document and deletes the views.
    void DeleteViews();

    CCreateContext* m_pContext = nullptr;
    CView* m_pActiveView = nullptr;
    std::vector<CView*> m_ownedViews;
    std::vector<CControlBar*> m_bars;
    std::map<UINT, QAction*> m_actions;
    QList<QMenu*> m_topMenus;
    QString m_strTitle;
    QString m_strPrompt;
    QString m_strIdleMessage;
};
