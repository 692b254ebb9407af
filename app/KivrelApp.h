#pragma once
// The application: start-up, the document template, settings, the command line and the
// desktop registration.

#include <optional>

#include "app/RememberedLine.h"
#include "framework/WinApp.h"
#include "view/TraceSettings.h"

class CKivrelApp : public CWinApp {
public:
    CKivrelApp();
    ~CKivrelApp() override = default;

    BOOL InitInstance() override;
    // Lets go of the serial port (and its lock) however the program ends.
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    // Handles --port, --baud, --framing, --flow, --record, --list-ports, --help and --version
    // and takes --zoom and --trigger for the view; answers false when the program should end now.
    bool ApplyProgramOptions();
    // What --zoom and --trigger asked of the view, once it is made.
    void ApplyTraceOptions();

    std::optional<Zoom> m_startZoom;
    std::optional<TriggerSettings> m_startTrigger;
};

// The settings live in the program's own folder; the key names the folder older versions used,
// whose file is carried over once.
inline constexpr const char* SETTINGS_REGISTRY_KEY = "Local AppWizard-Generated Applications";
