/*
 * Runs the main window: it builds menus and shortcuts from resources, creates the view, and routes
 * commands between view, document, frame and application. LoadFrame makes the widget first, then
 * the menus, and then calls the WM_CREATE handler, which needs both the widget and the creation
 * context. Menu items and shortcuts with the same identifier share one QAction from m_actions;
 * triggering it goes through SendCommand, and UpdateCommandUI refreshes its state. The frame owns
 * its views and observes the document shown by the active one.
 */
#include "framework/FrameWnd.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusTipEvent>
#include <algorithm>

#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/Document.h"
#include "framework/Resources.h"
#include "platform/FileNames.h"
#include "platform/LockKeyWatch.h"
#include "platform/LockKeys.h"

const CRuntimeClass CFrameWnd::classCFrameWnd = {"CFrameWnd", nullptr, &CObject::classCObject};

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

namespace {

bool isRecentFileSlot(UINT id) { return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16; }

class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(CFrameWnd* frame) : m_frame(frame) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::StatusTip) {
            // Prompts go to the message pane, which falls back to the idle message.
            m_frame->SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
            // Answering true here keeps QMainWindow from handling the tip as well.
            return true;
        }
        return QMainWindow::event(event);
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!localFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override
    {
        const QStringList paths = localFiles(event->mimeData());
        if (paths.isEmpty())
            return;
        // The paths are copied into the queued call because the mime data does not outlast the
        // event. With this widget as the call's context, Qt discards the call if the widget is
        // destroyed first.
        event->acceptProposedAction();
        // Load once the drag has ended: a message box must not hold up the other program.
        QMetaObject::invokeMethod(this, [frame = m_frame, paths] { frame->OnDropFiles(paths); }, Qt::QueuedConnection);
    }

private:
    static QStringList localFiles(const QMimeData* mime)
    {
        QStringList paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << localPath(url);
        return paths;
    }

    // The path's own bytes through the file-name codec, as the command line takes them:
    // QUrl::toLocalFile would turn bytes that are not UTF-8 into U+FFFD.
    static QString localPath(const QUrl& url)
    {
        // The fully encoded path is plain ASCII, so toLatin1 loses nothing. "%E9" becomes the
        // single byte 0xE9, which the file-name codec then decodes.
        const QString path = platform::decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        return url.host().isEmpty() ? path : QStringLiteral("//") + url.host() + path;
    }

    CFrameWnd* m_frame;
};

}  // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() { DeleteViews(); }

void CFrameWnd::DeleteViews()
{
    // The view's link to the document is cleared when the document goes first.
    if (CDocument* doc = GetActiveDocument())
        doc->RemoveObserver(this);
    for (CView* view : m_ownedViews)
        delete view;
    m_ownedViews.clear();
    m_pActiveView = nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, CCreateContext* pContext)
{
    auto* window = new FrameWidget(this);
    // Attached before PreCreateWindow and the build steps, since GetMainWindow() is what the menu
    // and action code works on.
    AttachWidget(window);
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs)) {
        delete window;
        return FALSE;
    }
    m_strTitle = AfxLoadString(nIDResource).section(QLatin1Char('\n'), 0, 0);
    if (const AfxResourceSet* res = AfxFindResources(nIDResource)) {
        if (res->icon)
            window->setWindowIcon(res->icon());
        BuildMenu(*res);
        BuildAccelerators(*res);
    }

    // Lent to the WM_CREATE handler for the length of the call; the context belongs to the caller
    // and must not be kept.
    m_pContext = pContext;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_CREATE);
    // The handler is looked up in the message map, so a derived class can supply its own. Without
    // an entry the result is 0, which counts as success; -1 abandons the window.
    const int result = entry ? (this->*entry->pfnCreate)(&cs) : 0;
    m_pContext = nullptr;
    if (result == -1) {
        // Views go while the window still exists. The bars are merely forgotten, as m_bars does
        // not own them.
        DeleteViews();
        m_bars.clear();
        delete window;
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT*)
{
    // The view is the frame's client pane.
    if (m_pContext && m_pContext->m_pNewViewClass) {
        CObject* object = m_pContext->m_pNewViewClass->CreateObject();
        auto* view = dynamic_cast<CView*>(object);
        if (!view) {
            delete object;
            return -1;
        }
        // Stored before Create is tried, so that when Create fails, DeleteViews in LoadFrame's
        // error path frees the view.
        m_ownedViews.push_back(view);
        if (!view->Create(this))
            return -1;
        if (CDocument* doc = m_pContext->m_pCurrentDoc) {
            view->SetDocument(doc);
            doc->AddObserver(this);
        }
        GetMainWindow()->setCentralWidget(view->GetSafeWidget());
        // Set last: until here GetActiveDocument answers nullptr and OnCmdMsg passes the view and
        // document by.
        m_pActiveView = view;
    }
    platform::LockKeyState probe;
    // The probe's values are not used; it just shows whether the lock keys can be read here, and
    // without that no watch is made.
    if (platform::readLockKeys(&probe))
        new platform::LockKeyWatch([this] { UpdateLockIndicators(); }, GetMainWindow());
    return 0;
}

void CFrameWnd::BuildMenu(const AfxResourceSet& res)
{
    QMainWindow* window = GetMainWindow();
    QMenu* current = nullptr;
    for (int i = 0; i < res.menuCount; ++i) {
        const AfxMenuEntry& e = res.menu[i];
        switch (e.kind) {
        case AfxMenuKind::Popup:
            current = window->menuBar()->addMenu(QString::fromUtf8(e.text));
            m_topMenus.append(current);
            // States are brought up to date just before the menu is seen, so changes made outside
            // a command show too.
            QObject::connect(current, &QMenu::aboutToShow, current, [this] { UpdateCommandUI(); });
            break;
        case AfxMenuKind::EndPopup:
            current = nullptr;
            break;
        case AfxMenuKind::Separator:
            if (current)
                current->addSeparator();
            break;
        case AfxMenuKind::Item:
        case AfxMenuKind::GrayedItem: {
            // Items that stand outside a popup are dropped, like separators there.
            if (!current)
                break;
            QAction* action = GetCommandAction(e.nID);
            action->setText(QString::fromUtf8(e.text));
            // Keeps the resource text at hand, because UpdateCommandUI may replace the action's
            // visible text.
            action->setProperty("afxMenuText", action->text());
            // Just the starting state: the next UpdateCommandUI sets it anew from the command
            // handlers.
            action->setEnabled(e.kind == AfxMenuKind::Item);
            current->addAction(action);
            if (e.nID == ID_FILE_MRU_FILE1) {
                // The other entries of the recent-file list wait, hidden, behind the first.
                for (UINT id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_FILE16; ++id) {
                    QAction* slot = GetCommandAction(id);
                    slot->setVisible(false);
                    current->addAction(slot);
                }
            }
            break;
        }
        }
    }
}

void CFrameWnd::BuildAccelerators(const AfxResourceSet& res)
{
    // Keys are gathered per command first because setShortcuts replaces the earlier list. Two
    // entries for one identifier, say Ctrl+C and Ctrl+Ins, thus both stay in force.
    std::map<UINT, QList<QKeySequence>> keys;
    for (int i = 0; i < res.acceleratorCount; ++i)
        keys[res.accelerators[i].nID].append(QKeySequence(res.accelerators[i].keys));
    for (const auto& [id, sequences] : keys) {
        QAction* action = GetCommandAction(id);
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

// Creates the action on first request and hands out the same one from then on, so a state or text
// set once shows wherever the command appears. The window is its parent and deletes it.
QAction* CFrameWnd::GetCommandAction(UINT nID)
{
    const auto it = m_actions.find(nID);
    if (it != m_actions.end())
        return it->second;
    QMainWindow* window = GetMainWindow();
    auto* action = new QAction(window);
    action->setData(nID);
    action->setStatusTip(AfxCommandPrompt(nID));
    const QString tooltip = AfxCommandTooltip(nID);
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
    // Keys work whether or not the item sits in a visible menu.
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, action, [this, nID] { SendCommand(nID); });
    m_actions[nID] = action;
    return action;
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pActiveView ? m_pActiveView->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Views are updated before the window is shown, so they have met their document by the first
    // paint. Title and command states follow, when that update may have changed what they depend
    // on.
    if (pDoc)
        for (CView* view : m_ownedViews)
            if (view->GetDocument() == pDoc)
                view->OnInitialUpdate();
    if (bMakeVisible) {
        CAppServices* app = AfxGetAppServices();
        ShowWindow(app ? app->TakeCmdShow(this) : SW_SHOW);
    }
    OnUpdateFrameTitle(TRUE);
    UpdateCommandUI();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    // A document titled "Notes" in a frame titled "Editor" gives "Notes - Editor".
    if (bAddToTitle && doc)
        SetWindowText(doc->GetTitle() + QStringLiteral(" - ") + m_strTitle);
    else
        SetWindowText(m_strTitle);
}

void CFrameWnd::EnableDocking(std::uint32_t dwDockStyle)
{
    if (QMainWindow* window = GetMainWindow())
        window->setDockOptions(dwDockStyle ? QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks : QMainWindow::DockOptions());
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, const CRect*)
{
    auto* bar = qobject_cast<QToolBar*>(pBar->GetSafeWidget());
    QMainWindow* window = GetMainWindow();
    if (!bar || !window)
        return;
    const std::uint32_t style = pBar->GetBarStyle();
    // Tested in the order bottom, left, right: a style with both bottom and left bits docks at the
    // bottom, and one with none of the three at the top.
    const Qt::ToolBarArea area = (style & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea
        : (style & CBRS_ALIGN_LEFT)                           ? Qt::LeftToolBarArea
        : (style & CBRS_ALIGN_RIGHT)                          ? Qt::RightToolBarArea
                                                              : Qt::TopToolBarArea;
    window->addToolBar(area, bar);
}

void CFrameWnd::RegisterControlBar(CControlBar* pBar)
{
    m_bars.push_back(pBar);
    // A toolbar can also be hidden without a command, so its visibility signal refreshes the check
    // mark in the menu.
    if (auto* bar = qobject_cast<QToolBar*>(pBar->GetSafeWidget()))
        QObject::connect(bar, &QToolBar::visibilityChanged, bar, [this] { UpdateCommandUI(); });
}

void CFrameWnd::UnregisterControlBar(CControlBar* pBar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_bars)
        if (bar->GetDlgCtrlID() == nID && bar->GetSafeWidget())
            return bar;
    return nullptr;
}

// The order is active view, its document, this frame, then the application. The first to answer
// TRUE ends the search, so a view can take over a command that the frame also handles.
BOOL CFrameWnd::OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI)
{
    if (m_pActiveView) {
        if (m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI))
            return TRUE;
        if (CDocument* doc = m_pActiveView->GetDocument(); doc && doc->OnCmdMsg(nID, nCode, pCmdUI))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    CAppServices* app = AfxGetAppServices();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

bool CFrameWnd::IsCommandEnabled(UINT nID)
{
    CCmdUI ui;
    ui.m_nID = nID;
    // Starts out enabled, so a state handler that sets just a check mark or text leaves the
    // command usable.
    ui.m_bEnabled = true;
    if (OnCmdMsg(nID, CmdCode::UpdateUI, &ui))
        return ui.m_bEnabled;
    // With no state handler, a command counts as enabled if something handles it, or if automatic
    // disabling is switched off. UpdateCommandUI follows the same rule, so keys and menus agree.
    return !m_bAutoMenuEnable || OnCmdMsg(nID, CmdCode::HasHandler);
}

BOOL CFrameWnd::SendCommand(UINT nID)
{
    if (!IsCommandEnabled(nID))
        return FALSE;
    // The command may destroy the window, and the frame's actions with it. The QPointer turns null
    // in that case and the refresh is skipped.
    QPointer<QWidget> alive(GetSafeWidget());
    OnCmdMsg(nID, CmdCode::Command);
    if (alive)
        UpdateCommandUI();
    return TRUE;
}

void CFrameWnd::UpdateCommandUI()
{
    for (const auto& [id, action] : m_actions) {
        if (isRecentFileSlot(id) && id != ID_FILE_MRU_FILE1)
            continue;  // the first slot's state handler lays out the whole list
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_bEnabled = true;
        if (OnCmdMsg(id, CmdCode::UpdateUI, &ui)) {
            action->setEnabled(ui.m_bEnabled);
            // An action becomes checkable once a handler has set a check state; other commands
            // keep a plain look.
            if (ui.m_bCheckChanged) {
                action->setCheckable(true);
                action->setChecked(ui.m_bChecked);
            }
            if (ui.m_bTextChanged)
                action->setText(ui.m_strText);
        } else {
            action->setEnabled(!m_bAutoMenuEnable || OnCmdMsg(id, CmdCode::HasHandler));
        }
    }
}

CStatusBar* CFrameWnd::GetMessageBar() const
{
    return dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
}

void CFrameWnd::SetMessageText(const QString& text)
{
    // The prompt is remembered even when no status bar exists. An empty text shows the idle
    // message instead, and m_strIdleMessage takes precedence over the resource string.
    m_strPrompt = text;
    const QString idle = m_strIdleMessage.isEmpty() ? AfxLoadString(AFX_IDS_IDLEMESSAGE) : m_strIdleMessage;
    if (CStatusBar* status = GetMessageBar())
        status->SetPaneText(0, text.isEmpty() ? idle : text);
}

void CFrameWnd::SetIdleMessage(const QString& text)
{
    m_strIdleMessage = text;
    // Replays the stored prompt: if it is empty the new idle message appears at once, otherwise
    // the prompt stays until it is cleared.
    SetMessageText(m_strPrompt);
}

QString CFrameWnd::GetMessageText() const
{
    const CStatusBar* status = GetMessageBar();
    return status ? status->GetPaneText(0) : QString();
}

void CFrameWnd::UpdateLockIndicators()
{
    platform::LockKeyState state;
    CStatusBar* status = GetMessageBar();
    if (status && platform::readLockKeys(&state))
        status->UpdateIndicators(state.capsLock, state.numLock, state.scrollLock);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // The menu command and the bar share one identifier, so a single handler serves both the
    // toolbar and the status bar. OnBarCheck relies on the same match.
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    if (bar)
        pCmdUI->SetCheck(bar->IsBarShown() ? 1 : 0);
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* bar = GetControlBar(nID))
        bar->ShowBar(!bar->IsBarShown());
}

void CFrameWnd::OnDropFiles(const QStringList& paths)
{
    if (QWidget* window = GetSafeWidget())
        window->activateWindow();
    CAppServices* app = AfxGetAppServices();
    for (const QString& path : paths)
        app->OpenDocumentFile(path);
    // Dropped files do not pass through SendCommand, so the command states are refreshed here,
    // once after the last path.
    UpdateCommandUI();
}
