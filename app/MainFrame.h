#pragma once
// The main window: the view, a toolbar docked at the top and a status bar at the bottom; F10
// opens the first menu.

#include "framework/FrameWnd.h"
#include "acquisition/SampleFormat.h"
#include "platform/SerialFraming.h"

class CKivrelView;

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

    // The Line menu's connection, recording and export (LineCommands.cpp).
    void OnLineConnect();
    void OnUpdateLineConnect(CCmdUI* pCmdUI);
    void OnLineRecord();
    void OnUpdateLineRecord(CCmdUI* pCmdUI);
    void OnLineExport();
    // In a numbers format, the first Save or Save As of the run says that captures hold the line's
    // bytes and offers Export instead (LineCommands.cpp); every other command takes the route.
    BOOL OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI = nullptr) override;

    // The Trace menu: freeze, zoom, trigger, measurements and sample rate (TraceCommands.cpp).
    void OnTraceFreeze();
    void OnUpdateTraceFreeze(CCmdUI* pCmdUI);
    void OnTraceZoomIn();
    void OnUpdateTraceZoomIn(CCmdUI* pCmdUI);
    void OnTraceZoomOut();
    void OnUpdateTraceZoomOut(CCmdUI* pCmdUI);
    void OnTraceActualSize();
    void OnUpdateTraceActualSize(CCmdUI* pCmdUI);
    // The trigger dialog and the sample-rate dialog, window-modal like the line chooser.
    void OnTraceTrigger();
    void OnUpdateTraceTrigger(CCmdUI* pCmdUI);
    void OnTraceArm();
    void OnUpdateTraceArm(CCmdUI* pCmdUI);
    void OnTraceMeasurements();
    void OnUpdateTraceMeasurements(CCmdUI* pCmdUI);
    void OnTraceSampleRate();
    void OnTraceVerticalRange();
    void OnUpdateTraceVerticalRange(CCmdUI* pCmdUI);
    void OnTraceSkipByte();
    void OnUpdateTraceSkipByte(CCmdUI* pCmdUI);

    CStatusBar m_statusBar;
    CToolBar m_toolBar;

    DECLARE_MESSAGE_MAP()

private:
    // The view the commands act on, if it is there.
    CKivrelView* KivrelView() const;
    void OpenMenuBarOnF10();
    void ChooseLineOnStateDoubleClick();
    void TakeLine(const QString& line, qint32 baudRate, const platform::SerialFraming& framing, const SampleFormatSettings& format);
    // COM1's samples a second from now on (0: from the line's rate), kept with the line.
    void TakeSampleRate(double samplesPerSecond);
};
