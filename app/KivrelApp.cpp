/*
 * Brings the program up and down in a fixed order. InitInstance first lays the command line's
 * options over the stored settings and applies the result to COM1, and starts a recording if one
 * was asked for, all before any window exists. Then it makes the document, view and frame, and
 * last gives the view its zoom and trigger, which had to wait in members until there was a view.
 * An option that only wants an answer, or a recording that cannot start, ends the start early with
 * its own exit status.
 */
#include "app/KivrelApp.h"

#include <QDeadlineTimer>
#include <cstdio>

#include "acquisition/ComPort.h"
#include "acquisition/LineRecorder.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleDecoder.h"
#include "app/MainFrame.h"
#include "app/ProgramOptions.h"
#include "app/WindowlessCommands.h"
#include "document/KivrelDoc.h"
#include "framework/AfxIds.h"
#include "framework/DocTemplate.h"
#include "platform/SerialDevices.h"
#include "res/KivrelResources.h"
#include "view/KivrelView.h"

BEGIN_MESSAGE_MAP(CKivrelApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CKivrelApp::CKivrelApp() { AfxSetResources(&KivrelResources()); }

bool CKivrelApp::ApplyProgramOptions()
{
    const ProgramOptions options = TakeProgramOptions(m_arguments);
    if (const std::optional<int> status = AnswerProgramOptions(options)) {
        m_nExitCodeOnInitFailure = *status;
        // A run that ends here has no window state worth keeping, so the exit leaves the stored
        // settings alone.
        m_bSaveSettingsOnExit = false;
        return false;
    }
    auto settings = OpenSettings();
    QString device = settings->value(SETTINGS_COM1_DEVICE).toString();
    if (options.portGiven) {
        // Kept as the path it names from here: the next start may be from another folder.
        device = LineForGivenName(options.portDevice);
        // A pseudo-terminal serves this run but is not stored, since its path means nothing once
        // the program that made it has gone.
        if (device.isEmpty())
            settings->remove(SETTINGS_COM1_DEVICE);
        else if (!platform::isPseudoTerminal(device))
            settings->setValue(SETTINGS_COM1_DEVICE, device);
    }
    SetPortDevice(QStringLiteral("COM1"), device);
    // A missing setting reads as 0, which stands for no remembered rate; a given rate of 0 or less
    // likewise removes the stored one.
    qint32 baudRate = settings->value(SETTINGS_COM1_BAUD).toInt();
    if (options.baudGiven) {
        baudRate = options.baudRate;
        if (baudRate > 0)
            settings->setValue(SETTINGS_COM1_BAUD, baudRate);
        else
            settings->remove(SETTINGS_COM1_BAUD);
    }
    SetPortBaudRate(QStringLiteral("COM1"), baudRate);
    platform::SerialFraming framing = RememberedFraming(*settings);
    // Flow control has its own option and stays as remembered: with RTS/CTS stored, a framing of 7
    // data bits, even parity and 1 stop bit changes those three alone.
    if (options.framingGiven) {
        framing.dataBits = options.framing.dataBits;
        framing.parity = options.framing.parity;
        framing.stopBits = options.framing.stopBits;
    }
    if (options.flowGiven)
        framing.flow = options.flow;
    if (options.framingGiven || options.flowGiven)
        RememberFraming(*settings, framing);
    SetPortFraming(QStringLiteral("COM1"), framing);
    SetPortSampleRate(QStringLiteral("COM1"), RememberedSampleRate(*settings));
    SampleFormatSettings format = RememberedSampleFormat(*settings);
    if (options.format)
        format.format = *options.format;
    if (options.channels)
        format.channels = *options.channels;
    // Only binary formats have a value size and take a channel count. Checked after both options
    // are merged and before storing, so 4 channels remembered from a binary format do not carry
    // over to bytes or text.
    if (BinaryValueSize(format.format) == 0)
        format.channels = 1;
    if (options.format || options.channels)
        RememberSampleFormat(*settings, format);
    SetPortSampleFormat(QStringLiteral("COM1"), format);
    StartNumbers(format);
    m_startZoom = options.zoom;
    m_startTrigger = options.trigger;
    if (!options.recordFile.isEmpty()) {
        CLineRecorder& recorder = LineRecording();
        const qint64 now = QDeadlineTimer::current().deadline();
        const bool started = IsNumberFormat(format.format) ? recorder.StartNumbers(options.recordFile, ReceivedNumbers(), Com1Timing(), now)
                                                           : recorder.Start(options.recordFile, Com1Timing().WavFrameRate(), now);
        if (!started) {
            // Asked to keep the line and unable to: better no window than one that loses it.
            std::fprintf(stderr, "kivrel: --record: %s\n", recorder.Failure().toLocal8Bit().constData());
            m_nExitCodeOnInitFailure = 1;
            m_bSaveSettingsOnExit = false;
            return false;
        }
    }
    return true;
}

void CKivrelApp::ApplyTraceOptions()
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    auto* view = frame ? dynamic_cast<CKivrelView*>(frame->GetActiveView()) : nullptr;
    if (!view)
        return;
    // An option that was not given leaves the view's own setting untouched.
    if (m_startZoom)
        view->SetZoom(*m_startZoom);
    if (m_startTrigger)
        view->SetTrigger(*m_startTrigger);
}

int CKivrelApp::ExitInstance()
{
    // However the program ends, the recording's header counts every byte it took.
    LineRecording().Stop();
    CloseAllPorts();
    return CWinApp::ExitInstance();
}

BOOL CKivrelApp::InitInstance()
{
    // The look of dialog controls is the toolkit's own: nothing to turn on.
    SetRegistryKey(QString::fromUtf8(SETTINGS_REGISTRY_KEY));
    if (!ApplyProgramOptions())
        return FALSE;
    LoadStdProfileSettings(6);
    auto* docTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CKivrelDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKivrelView));
    AddDocTemplate(docTemplate);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // This makes the main window that the lines below use, so it must succeed before them.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    // Done before the window is shown, so it first appears with the zoom and trigger asked for.
    ApplyTraceOptions();

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->DragAcceptFiles();
    return TRUE;
}
