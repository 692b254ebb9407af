#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "app/KivrelApp.h"
#include "app/ProgramOptions.h"
#include "app/WindowlessCommands.h"
#include "platform/FileNames.h"
#include "platform/WindowSystem.h"

// The one application object, made before main runs.
CKivrelApp theApp;

int main(int argc, char** argv)
{
    // Help, version, the port list and a refused option are answered before the toolkit starts:
    // they need no display, and the toolkit would add its own words to the answer.
    QStringList arguments = platform::decodeArguments(argc, argv);
    const ProgramOptions options = TakeProgramOptions(arguments);
    if (const std::optional<int> status = AnswerProgramOptions(options))
        return *status;
    // An export needs no display either: answered here, before the toolkit starts.
    if (const std::optional<int> status = AnswerExport(options, arguments))
        return *status;

    std::optional<QTemporaryDir> runtimeFolder;
    if (AsksForNoWindow(arguments)) {
        // The toolkit would abort without a window system; these commands need none.
        if (!platform::windowSystemReachable())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The toolkit looks into the runtime folder as it starts; without one (ssh, cron, a
        // container) it complains and makes a folder under /tmp that outlives the command.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtimeFolder.emplace(QDir::tempPath() + QStringLiteral("/kivrel-XXXXXX"));
            if (runtimeFolder->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
        }
    } else if (!platform::windowSystemReachable()) {
        std::fputs("kivrel: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display; "
                   "--help, --version, --list-ports and -Unregister work without one\n",
                   stderr);
        return 1;
    }
    return AfxWinMain(argc, argv);
}
