#pragma once
// The main window: the view, a toolbar docked at the top and a status bar at the bottom; F10
// opens the first menu.

#include "framework/FrameWnd.h"
#include "platform/SerialFraming.h"

extern const UINT g_indicators[4];

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    // Line > Choose Line: the chooser, window-modal; what it takes is read from then on and kept.
    void OnLineChoose();

    // The Line menu's connection, freeze, recording and export (LineCommands.cpp).
    void OnLineConnect();
    void OnUpdateLineConnect(CCmdUI* pCmdUI);
    void OnLineFreeze();
    void OnUpdateLineFreeze(CCmdUI* pCmdUI);
    void OnLineRecord();
    void OnUpdateLineRecord(CCmdUI* pCmdUI);
    void OnLineExport();

    CStatusBar m_statusBar;
    CToolBar m_toolBar;

    DECLARE_MESSAGE_MAP()

private:
    void OpenMenuBarOnF10();
    void ChooseLineOnStateDoubleClick();
    void TakeLine(const QString& line, qint32 baudRate, const platform::SerialFraming& framing);
};
