#include "app/KivrelApp.h"
#include "app/WindowlessCommands.h"
#include "platform/FileNames.h"
#include "platform/WindowSystem.h"

// The one application object, made before main runs.
CKivrelApp theApp;

int main(int argc, char** argv)
{
    // The toolkit would abort without a window system; these commands need none.
    if (AsksForNoWindow(platform::decodeArguments(argc, argv)) && !platform::windowSystemReachable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return AfxWinMain(argc, argv);
}
