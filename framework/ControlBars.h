#pragma once
// Toolbars and status bars of a frame window.

#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QToolBar>

#include "framework/Wnd.h"

class CControlBar;
class QAction;
class QMainWindow;

// Bar styles.
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t CBRS_GRIPPER = 0x00400000;
inline constexpr std::uint32_t CBRS_ALIGN_TOP = 0x2000;
inline constexpr std::uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr std::uint32_t CBRS_ALIGN_LEFT = 0x1000;
inline constexpr std::uint32_t CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr std::uint32_t CBRS_ALIGN_ANY = 0xF000;
inline constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr std::uint32_t CBRS_BORDER_TOP = 0x0200;
inline constexpr std::uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr std::uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
inline constexpr std::uint32_t CBRS_FLYBY = 0x0020;
inline constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr std::uint32_t TBSTYLE_FLAT = 0x0800;

// The frame a control bar lives in, as the bar sees it: the window the bar goes into, the list
// of bars it joins, and the actions its buttons share with the menu and keys.
class CControlBarHost {
public:
    virtual QMainWindow* GetMainWindow() const = 0;
    virtual void RegisterControlBar(CControlBar* pBar) = 0;
    virtual void UnregisterControlBar(CControlBar* pBar) = 0;
    virtual QAction* GetCommandAction(UINT nID) = 0;

protected:
    CControlBarHost() = default;
    CControlBarHost(const CControlBarHost&) = default;
    CControlBarHost& operator=(const CControlBarHost&) = default;
    ~CControlBarHost() = default;
};

class CControlBar : public CWnd {
public:
    ~CControlBar() override;
    UINT GetDlgCtrlID() const { return m_nID; }
    void EnableDocking(std::uint32_t dwDockStyle);
    std::uint32_t GetBarStyle() const { return m_dwStyle; }
    bool IsBarShown() const;
    void ShowBar(bool bShow);

protected:
    // The window the bar goes into, or nullptr when there is no frame or the bar exists already.
    QMainWindow* BeginCreate(CControlBarHost* pParentWnd, std::uint32_t dwStyle, UINT nID);
    // Shows the bar as its style says and lists it with the frame.
    void FinishCreate(QWidget* bar);

    UINT m_nID = 0;
    std::uint32_t m_dwStyle = 0;
    CControlBarHost* m_pFrame = nullptr;  // the frame that lists this bar
};

class CToolBar : public CControlBar {
public:
    BOOL CreateEx(CControlBarHost* pParentWnd, std::uint32_t dwCtrlStyle, std::uint32_t dwStyle, const CRect& rcBorders, UINT nID);
    // Buttons, sizes and images from the toolbar record and bitmap of resource nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    QToolBar* GetToolBarCtrl() const { return static_cast<QToolBar*>(GetSafeWidget()); }

};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CControlBarHost* pParentWnd, std::uint32_t dwStyle, UINT nID);
    // One pane per identifier: ID_SEPARATOR is the stretching message pane, any other shows
    // the string of that identifier while its state is on.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    void SetPaneText(int nIndex, const QString& text);
    QString GetPaneText(int nIndex) const;
    QLabel* GetPaneWidget(int nIndex) const { return m_panes.value(nIndex); }
    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const { return m_ids.value(nIndex); }
    // Shows each indicator pane's text exactly while its state is on.
    void UpdateIndicators(bool capsLock, bool numLock, bool scrollLock);

private:
    QList<QLabel*> m_panes;
    QList<UINT> m_ids;
};
