#include "app/WindowlessCommands.h"

#include "app/ProgramOptions.h"
#include "framework/CommandLineInfo.h"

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
