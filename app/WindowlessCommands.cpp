/*
 * Answers the command-line requests that need no window and tells the caller which exit status to
 * end with. An empty optional means the request was not made and the program goes on. The status
 * is 0 when answered, 2 for a command line that is wrong and 1 when a file could not be read or
 * written. AnswerExport() and AsksForNoWindow() take the argument list apart further: the first
 * wants exactly one file name, the second looks for the unregister command.
 */
#include "app/WindowlessCommands.h"

#include <QIODevice>
#include <cstdio>

#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleExport.h"
#include "acquisition/SampleStore.h"
#include "app/ProgramOptions.h"
#include "app/SerialDeviceList.h"
#include "document/KivrelDoc.h"
#include "framework/CommandLineInfo.h"
#include "platform/FileNames.h"
#include "platform/LockedReadFile.h"

namespace {

// Hands the status back so that a caller can report and return in one statement.
int refuse(int status, const QString& text)
{
    std::fprintf(stderr, "kivrel: %s\n", text.toLocal8Bit().constData());
    return status;
}

QString readFailure(const platform::ReadOpenFailure& failure)
{
    switch (failure.reason) {
    case platform::ReadOpenFailure::SystemError:
        return qt_error_string(failure.systemError);
    case platform::ReadOpenFailure::Folder:
        return QStringLiteral("it is a folder");
    case platform::ReadOpenFailure::NotRegularFile:
        return QStringLiteral("it is not a regular file");
    case platform::ReadOpenFailure::Locked:
        return QStringLiteral("another program is writing it");
    default:
        return QStringLiteral("it cannot be read");
    }
}

}  // namespace

std::optional<int> AnswerProgramOptions(const ProgramOptions& options)
{
    // Tested before the error, so a command line with both --help and a refused option prints the
    // help and ends with 0. Help also wins over version.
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

std::optional<int> AnswerExport(const ProgramOptions& options, const QStringList& arguments)
{
    if (options.exportFile.isEmpty())
        return std::nullopt;
    // Refused before anything is read: the name says what to write.
    if (ExportFormatForPath(options.exportFile) == ExportFormat::Unknown)
        return refuse(2, QStringLiteral("--export: %1: name it .csv or .wav; see kivrel --help").arg(platform::displayFileName(options.exportFile)));
    // What starts with a dash here is an option nobody took, not a file name, so it is refused
    // too.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-')))
        return refuse(2, QStringLiteral("--export: needs one capture file, as in --export=samples.csv capture.bin; see kivrel --help"));
    const QString& capture = arguments.first();
    platform::ReadOpenFailure failure;
    const std::unique_ptr<QIODevice> file = platform::openLockedForReading(capture, &failure);
    if (!file)
        return refuse(1, QStringLiteral("cannot read %1: %2").arg(platform::displayFileName(capture), readFailure(failure)));
    // The samples follow the header; the program loads no more than its store takes.
    const QByteArray bytes = file->read(CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY);
    // A short read is normal for a store that wasn't full. It is a failure only when the file has
    // more to give.
    if (bytes.size() < CAPTURE_HEADER_SIZE + SAMPLE_CAPACITY && !file->atEnd())
        return refuse(1, QStringLiteral("cannot read %1: %2").arg(platform::displayFileName(capture), file->errorString()));
    // For a file no longer than the header this is empty, and the export is asked for 0 samples.
    const QByteArray samples = bytes.mid(CAPTURE_HEADER_SIZE);
    // Only the command line counts here, not the rate kept in the settings: without a baud rate
    // given, the default sets the samples' times.
    const qint32 rate = options.baudRate > 0 ? options.baudRate : DEFAULT_BAUD_RATE;
    QString error;
    if (!ExportSamples(options.exportFile, reinterpret_cast<const unsigned char*>(samples.constData()), int(samples.size()), CLineTiming(rate, options.framing), &error))
        return refuse(1, error);
    return 0;
}

bool AsksForNoWindow(const QStringList& arguments)
{
    // A copy, because TakeProgramOptions() removes what it recognises and the caller still needs
    // its list.
    QStringList rest = arguments;
    const ProgramOptions options = TakeProgramOptions(rest);
    // A refused option counts as well, since its answer is one line of text.
    if (options.help || options.version || options.listPorts || !options.error.isEmpty())
        return true;
    CCommandLineInfo command;
    for (int i = 0; i < rest.size(); ++i) {
        const QString& arg = rest[i];
        // A lone dash is passed on whole as a plain argument. "-Unregister" goes in as
        // "Unregister" with the flag set.
        const bool flag = arg.startsWith(QLatin1Char('-')) && arg.size() > 1;
        command.ParseParam(flag ? arg.mid(1) : arg, flag, i == rest.size() - 1);
    }
    return command.m_nShellCommand == CCommandLineInfo::AppUnregister;
}
