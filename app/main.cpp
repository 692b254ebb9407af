#include "app/KivrelApp.h"
#include "app/WindowlessCommands.h"
#include "platform/WindowSystem.h"

// The one application object, made before main runs.
CKivrelApp theApp;

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The toolkit would abort without a window system; these commands need none.
    if (AsksForNoWindow(arguments) && !platform::windowSystemReachable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return AfxWinMain(argc, argv);
}
