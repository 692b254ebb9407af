#include "app/WindowlessCommands.h"

#include <cstdio>

#include "app/ProgramOptions.h"
#include "app/SerialDeviceList.h"
#include "framework/CommandLineInfo.h"

std::optional<int> AnswerProgramOptions(const ProgramOptions& options)
{
    if (options.help || options.version) {
        const QString text = options.help ? ProgramUsage() : QStringLiteral("kivrel %1\n").arg(QStringLiteral(KIVREL_VERSION));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "kivrel: %s; see kivrel --help\n", options.error.toLocal8Bit().constData());
        return 2;
    }
    if (options.listPorts) {
        std::fputs(SerialDeviceList().toLocal8Bit().constData(), stdout);
        return 0;
    }
    return std::nullopt;
}

bool AsksForNoWindow(const QStringList& arguments)
{
    QStringList rest = arguments;
    const ProgramOptions options = TakeProgramOptions(rest);
    if (options.help || options.version || options.listPorts || !options.error.isEmpty())
        return true;
    CCommandLineInfo command;
    for (int i = 0; i < rest.size(); ++i) {
        const QString& arg = rest[i];
        const bool flag = arg.startsWith(QLatin1Char('-')) && arg.size() > 1;
        command.ParseParam(flag ? arg.mid(1) : arg, flag, i == rest.size() - 1);
    }
    return command.m_nShellCommand == CCommandLineInfo::AppUnregister;
}
