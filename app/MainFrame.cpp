#include "app/MainFrame.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

#include "framework/AfxIds.h"
#include "res/KivrelResources.h"

const UINT g_indicators[4] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_LINE_FREEZE, OnLineFreeze)
    ON_UPDATE_COMMAND_UI(ID_LINE_FREEZE, OnUpdateLineFreeze)
    ON_COMMAND(ID_LINE_RECORD, OnLineRecord)
    ON_UPDATE_COMMAND_UI(ID_LINE_RECORD, OnUpdateLineRecord)
    ON_COMMAND(ID_LINE_EXPORT, OnLineExport)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE; }

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const std::uint32_t toolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, toolBarStyle, CRect{0, 0, 0, 0}, AFX_IDW_TOOLBAR))
        return -1;
    if (!m_toolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (!m_statusBar.SetIndicators(g_indicators, 4))
        return -1;
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar, 0, nullptr);
    OpenMenuBarOnF10();
    return 0;
}

void CMainFrame::OpenMenuBarOnF10()
{
    // The desktops' key for the menu bar; a key of the window, not a command of the program.
    QMainWindow* window = GetMainWindow();
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, window, [window] {
        const QList<QAction*> menus = window->menuBar()->actions();
        if (!menus.isEmpty())
            window->menuBar()->setActiveAction(menus.first());
    });
}
