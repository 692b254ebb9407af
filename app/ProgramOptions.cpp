#include "app/ProgramOptions.h"

ProgramOptions TakeProgramOptions(QStringList& arguments)
{
    ProgramOptions options;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.startsWith(QLatin1String("--port="), Qt::CaseInsensitive)) {
            options.portGiven = true;
            options.portDevice = arg.mid(7);
        } else if (arg.compare(QLatin1String("--port"), Qt::CaseInsensitive) == 0 && i + 1 < arguments.size()) {
            options.portGiven = true;
            options.portDevice = arguments[++i];
        }
        else if (arg.compare(QLatin1String("--help"), Qt::CaseInsensitive) == 0 || arg == QLatin1String("-h"))
            options.help = true;
        else if (arg.compare(QLatin1String("--version"), Qt::CaseInsensitive) == 0)
            options.version = true;
        else
            rest << arg;
    }
    arguments = rest;
    return options;
}

QString ProgramUsage()
{
    return QStringLiteral(
        "Usage: kivrel [OPTION]... [FILE]\n"
        "Shows the bytes arriving on serial port COM1 as a live trace; FILE is a capture to load.\n"
        "\n"
        "  --port=DEVICE   use DEVICE as COM1 (default /dev/ttyS0); remembered for later starts\n"
        "                  unless it is a pseudo-terminal; --port= forgets it again\n"
        "  -p FILE         load FILE without showing a window, then end\n"
        "  -Unregister     remove the desktop registration and the settings\n"
        "  --help          show this help and end\n"
        "  --version       show the version and end\n");
}
