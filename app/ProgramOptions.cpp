#include "app/ProgramOptions.h"

namespace {

// "--name=value" or "--name value": answers whether arg is the option, and takes its value.
bool takeValue(const QStringList& arguments, int& i, QLatin1String name, QString* value)
{
    const QString& arg = arguments[i];
    if (arg.size() > name.size() && arg.startsWith(name, Qt::CaseInsensitive) && arg[name.size()] == QLatin1Char('=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg.compare(name, Qt::CaseInsensitive) == 0 && i + 1 < arguments.size()) {
        *value = arguments[++i];
        return true;
    }
    return false;
}

void takeBaudRate(const QString& text, ProgramOptions* options)
{
    options->baudGiven = true;
    if (text.isEmpty())
        return;
    bool ok = false;
    const int rate = text.toInt(&ok);
    if (ok && rate > 0)
        options->baudRate = rate;
    else
        options->error = QStringLiteral("--baud: \"%1\" is not a line rate (a whole number of baud, such as 115200)").arg(text);
}

}  // namespace

ProgramOptions TakeProgramOptions(QStringList& arguments)
{
    ProgramOptions options;
    QStringList rest;
    QString value;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (takeValue(arguments, i, QLatin1String("--port"), &value)) {
            options.portGiven = true;
            options.portDevice = value;
        } else if (takeValue(arguments, i, QLatin1String("--baud"), &value)) {
            takeBaudRate(value, &options);
        } else if (arg.compare(QLatin1String("--list-ports"), Qt::CaseInsensitive) == 0) {
            options.listPorts = true;
        } else if (arg.compare(QLatin1String("--help"), Qt::CaseInsensitive) == 0 || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg.compare(QLatin1String("--version"), Qt::CaseInsensitive) == 0) {
            options.version = true;
        } else {
            rest << arg;
        }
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
        "  --baud=RATE     read the line at RATE baud, 8N1 (default 9600); remembered for later\n"
        "                  starts; --baud= forgets it again\n"
        "  --list-ports    list the serial devices present and end\n"
        "  -p FILE         load FILE without showing a window, then end\n"
        "  -Unregister     remove the desktop registration and the settings\n"
        "  --help          show this help and end\n"
        "  --version       show the version and end\n");
}
