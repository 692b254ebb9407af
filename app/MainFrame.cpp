/*
 * Sets up the main window's bars and shortcuts, sends its commands to their handlers and puts a
 * newly chosen line into use. The message map pairs command IDs with handlers, some of which are
 * defined in LineCommands.cpp. OnCreate builds the bars first, then hooks F10 and the status pane
 * to them. A choice of line runs from OnLineChoose through the dialog to TakeLine, which updates
 * the settings kept under the name COM1, then the recorder, the view and the saved settings.
 */
#include "app/MainFrame.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "app/DoubleClicks.h"
#include "app/LineChooser.h"
#include "app/RememberedLine.h"
#include "framework/AfxIds.h"
#include "framework/WinApp.h"
#include "res/KivrelResources.h"
#include "view/KivrelView.h"

// The separator comes first because ChooseLineOnStateDoubleClick takes pane 0 as the message pane.
// The count 4 is repeated in the header and in the SetIndicators call.
const UINT g_indicators[4] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_LINE_CHOOSE, OnLineChoose)
    ON_COMMAND(ID_LINE_CONNECT, OnLineConnect)
    ON_UPDATE_COMMAND_UI(ID_LINE_CONNECT, OnUpdateLineConnect)
    ON_COMMAND(ID_LINE_RECORD, OnLineRecord)
    ON_UPDATE_COMMAND_UI(ID_LINE_RECORD, OnUpdateLineRecord)
    ON_COMMAND(ID_LINE_EXPORT, OnLineExport)
    ON_COMMAND(ID_TRACE_FREEZE, OnTraceFreeze)
    ON_UPDATE_COMMAND_UI(ID_TRACE_FREEZE, OnUpdateTraceFreeze)
    ON_COMMAND(ID_TRACE_ZOOM_IN, OnTraceZoomIn)
    ON_UPDATE_COMMAND_UI(ID_TRACE_ZOOM_IN, OnUpdateTraceZoomIn)
    ON_COMMAND(ID_TRACE_ZOOM_OUT, OnTraceZoomOut)
    ON_UPDATE_COMMAND_UI(ID_TRACE_ZOOM_OUT, OnUpdateTraceZoomOut)
    ON_COMMAND(ID_TRACE_ACTUAL_SIZE, OnTraceActualSize)
    ON_UPDATE_COMMAND_UI(ID_TRACE_ACTUAL_SIZE, OnUpdateTraceActualSize)
    ON_COMMAND(ID_TRACE_TRIGGER, OnTraceTrigger)
    ON_UPDATE_COMMAND_UI(ID_TRACE_TRIGGER, OnUpdateTraceTrigger)
    ON_COMMAND(ID_TRACE_ARM, OnTraceArm)
    ON_UPDATE_COMMAND_UI(ID_TRACE_ARM, OnUpdateTraceArm)
    ON_COMMAND(ID_TRACE_MEASUREMENTS, OnTraceMeasurements)
    ON_UPDATE_COMMAND_UI(ID_TRACE_MEASUREMENTS, OnUpdateTraceMeasurements)
    ON_COMMAND(ID_TRACE_SAMPLE_RATE, OnTraceSampleRate)
    ON_COMMAND(ID_TRACE_VERTICAL_RANGE, OnTraceVerticalRange)
    ON_UPDATE_COMMAND_UI(ID_TRACE_VERTICAL_RANGE, OnUpdateTraceVerticalRange)
    ON_COMMAND(ID_TRACE_SKIP_BYTE, OnTraceSkipByte)
    ON_UPDATE_COMMAND_UI(ID_TRACE_SKIP_BYTE, OnUpdateTraceSkipByte)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE; }

// Each failed step returns -1 at once, which by the MFC convention abandons the window; 0 lets
// creation go on.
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
    // Both the bar and the frame have to allow docking before the bar is docked.
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar, 0, nullptr);
    OpenMenuBarOnF10();
    // Needs the panes that SetIndicators made, so it comes after them.
    ChooseLineOnStateDoubleClick();
    return 0;
}

// Null when there is no active view or it is of another class, so callers test the result before
// use.
CKivrelView* CMainFrame::KivrelView() const { return dynamic_cast<CKivrelView*>(GetActiveView()); }

void CMainFrame::OpenMenuBarOnF10()
{
    // The desktops' key for the menu bar; a key of the window, not a command of the program.
    QMainWindow* window = GetMainWindow();
    // The window is the shortcut's parent and the connection's context, so both end with it and
    // the captured pointer stays valid.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, window, [window] {
        const QList<QAction*> menus = window->menuBar()->actions();
        if (!menus.isEmpty())
            window->menuBar()->setActiveAction(menus.first());
    });
}

void CMainFrame::ChooseLineOnStateDoubleClick()
{
    // The message pane, where the line's state shows, is the status bar's first pane.
    QLabel* pane = m_statusBar.GetPaneWidget(0);
    if (!pane)
        return;
    pane->setToolTip(QObject::tr("Double-click to choose the line"));
    // Goes by way of the command ID, as the menu does, instead of calling OnLineChoose directly.
    CallOnDoubleClick(pane, [this] { SendCommand(ID_LINE_CHOOSE); });
}

void CMainFrame::OnLineChoose()
{
    const QString port = QStringLiteral("COM1");
    // The dialog starts from COM1's present settings. PresentSerialDevices is passed as a
    // function, not as a list, so that the dialog can ask again while it shows.
    auto* chooser = new CLineChooser(SerialDeviceForPortName(port), SerialBaudRateForPortName(port), SerialFramingForPortName(port),
                                     SampleFormatForPortName(port), PresentSerialDevices, GetMainWindow());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Only accepting the dialog reaches TakeLine; a cancelled one changes nothing. open() returns
    // at once, so the result has to arrive through this signal.
    QObject::connect(chooser, &QDialog::accepted, chooser, [this, chooser] { TakeLine(chooser->Line(), chooser->BaudRate(), chooser->Framing(), chooser->Format()); });
    chooser->open();
}

void CMainFrame::TakeLine(const QString& line, qint32 baudRate, const platform::SerialFraming& framing, const SampleFormatSettings& format)
{
    const QString port = QStringLiteral("COM1");
    // The four settings are stored before anything else, because the recorder's new rate is worked
    // out from Com1Timing() below and the view is told to change line only after that.
    SetPortDevice(port, line);
    SetPortBaudRate(port, baudRate);
    SetPortFraming(port, framing);
    SetPortSampleFormat(port, format);
    // A recording's header holds one rate: at another, it goes on in the next numbered file.
    LineRecording().ContinueAt(Com1Timing().WavFrameRate(), QDeadlineTimer::current().deadline());
    if (auto* view = KivrelView())
        view->ChangeLine();
    // Kept as the port names it, as --port keeps what it was given.
    const auto settings = AfxGetApp()->OpenSettings();
    // Device and rate are read back from the port's settings, while framing and format are saved
    // as they were passed in.
    RememberLine(*settings, SerialDeviceForPortName(port), SerialBaudRateForPortName(port), framing);
    RememberSampleFormat(*settings, format);
}
