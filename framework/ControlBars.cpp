#include "framework/ControlBars.h"

#include <QAction>
#include <QFontMetrics>
#include <QMainWindow>

#include "framework/AfxIds.h"
#include "framework/Resources.h"
#include "framework/gdi/ToolbarIcon.h"

namespace {

// The status bar's room for the message pane, laid out by nothing but itself. A label that takes a
// new text asks its parent's layout to lay out again, and the status bar then repaints every pane;
// here the message changes no size the bar knows (the pane is as wide as the room it is given), so
// a new message repaints the message alone, as it does once a second while a recording counts.
class MessageRoom : public QWidget {
public:
    MessageRoom(QLabel* pane, QWidget* parent) : QWidget(parent), m_pane(pane)
    {
        pane->setParent(this);
        setSizePolicy(pane->sizePolicy());
    }

    QSize sizeHint() const override { return m_pane->sizeHint(); }
    QSize minimumSizeHint() const override { return m_pane->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { m_pane->setGeometry(rect()); }

private:
    QLabel* m_pane;
};

}  // namespace

CControlBar::~CControlBar()
{
    if (m_pFrame)
        m_pFrame->UnregisterControlBar(this);
}

void CControlBar::EnableDocking(std::uint32_t dwDockStyle)
{
    if (auto* bar = qobject_cast<QToolBar*>(GetSafeWidget())) {
        Qt::ToolBarAreas areas;
        if (dwDockStyle & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
        bar->setAllowedAreas(areas);
        bar->setMovable(dwDockStyle != 0);
        bar->setFloatable(dwDockStyle != 0);
    }
}

QMainWindow* CControlBar::BeginCreate(CControlBarHost* pParentWnd, std::uint32_t dwStyle, UINT nID)
{
    QMainWindow* window = pParentWnd ? pParentWnd->GetMainWindow() : nullptr;
    if (!window || GetSafeWidget())
        return nullptr;
    m_pFrame = pParentWnd;
    m_nID = nID;
    m_dwStyle = dwStyle;
    return window;
}

void CControlBar::FinishCreate(QWidget* bar)
{
    bar->setVisible((m_dwStyle & WS_VISIBLE) != 0);
    AttachWidget(bar);
    m_pFrame->RegisterControlBar(this);
}

bool CControlBar::IsBarShown() const { return GetSafeWidget() && !GetSafeWidget()->isHidden(); }

void CControlBar::ShowBar(bool bShow)
{
    if (GetSafeWidget())
        GetSafeWidget()->setVisible(bShow);
}

// Qt's toolbars are flat already: the control style asks for nothing more.
BOOL CToolBar::CreateEx(CControlBarHost* pParentWnd, std::uint32_t, std::uint32_t dwStyle, const CRect&, UINT nID)
{
    QMainWindow* window = BeginCreate(pParentWnd, dwStyle, nID);
    if (!window)
        return FALSE;
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    bar->setMovable(false);  // until docking is enabled
    bar->setFloatable(false);
    // The grip shows while the bar can be moved; tooltips and status prompts come from the actions.
    bar->setAttribute(Qt::WA_AlwaysShowToolTips, (dwStyle & CBRS_TOOLTIPS) != 0);
    window->addToolBar((dwStyle & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
    FinishCreate(bar);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    QToolBar* bar = GetToolBarCtrl();
    const AfxResourceSet* res = AfxFindResources(nIDResource);
    if (!bar || !res || !res->toolbar || res->toolbarWords < 4 || res->toolbar[0] != 1)
        return FALSE;
    const int imageWidth = res->toolbar[1];
    const int imageHeight = res->toolbar[2];
    const int count = res->toolbar[3];
    if (res->toolbarWords < 4 + count)
        return FALSE;
    const QImage strip = res->toolbarBitmap ? res->toolbarBitmap() : QImage();
    bar->setIconSize(QSize(imageWidth, imageHeight));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        const UINT id = res->toolbar[4 + i];
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = m_pFrame->GetCommandAction(id);
        if (!strip.isNull())
            action->setIcon(AfxToolbarIcon(strip.copy(image * imageWidth, 0, imageWidth, imageHeight)));
        bar->addAction(action);
        ++image;
    }
    return TRUE;
}

BOOL CStatusBar::Create(CControlBarHost* pParentWnd, std::uint32_t dwStyle, UINT nID)
{
    QMainWindow* window = BeginCreate(pParentWnd, dwStyle, nID);
    if (!window)
        return FALSE;
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("statusbar%1").arg(nID));
    window->setStatusBar(bar);
    FinishCreate(bar);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = static_cast<QStatusBar*>(GetSafeWidget());
    if (!bar)
        return FALSE;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        auto* pane = new QLabel(bar);
        // Panes say what the program and the world around it say: never markup.
        pane->setTextFormat(Qt::PlainText);
        if (id == ID_SEPARATOR) {
            pane->setText(AfxLoadString(AFX_IDS_IDLEMESSAGE));
            // A long message is cut at the window's edge instead of widening the window's minimum:
            // a larger minimum makes the window resize itself, which a Wayland compositor takes for
            // a protocol error while the window is maximized.
            pane->setSizePolicy(QSizePolicy::Ignored, pane->sizePolicy().verticalPolicy());
            bar->addWidget(new MessageRoom(pane, bar), 1);
        } else {
            const QString text = AfxLoadString(id);
            if (text.isEmpty())
                return FALSE;
            // Sized for its text, so the pane keeps its place while the text is blank.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
            pane->setAlignment(Qt::AlignCenter);
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            bar->addPermanentWidget(pane);
        }
        m_panes.append(pane);
        m_ids.append(id);
    }
    return TRUE;
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (nIndex >= 0 && nIndex < m_panes.size())
        m_panes[nIndex]->setText(text);
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_panes.size() ? m_panes[nIndex]->text() : QString();
}

void CStatusBar::UpdateIndicators(bool capsLock, bool numLock, bool scrollLock)
{
    for (int i = 0; i < m_panes.size(); ++i) {
        const UINT id = m_ids[i];
        const bool on = (id == ID_INDICATOR_CAPS && capsLock) || (id == ID_INDICATOR_NUM && numLock) || (id == ID_INDICATOR_SCRL && scrollLock);
        if (id != ID_SEPARATOR)
            m_panes[i]->setText(on ? AfxLoadString(id) : QString());
    }
}
