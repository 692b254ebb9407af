/*
 * Splits the command line into the program's own options and the arguments left for others.
 * TakeProgramOptions walks the list once, finds each option's name and value, and hands the value
 * to a take function that checks it and fills one part of ProgramOptions. The first refusal writes
 * the error text, and that text also ends the walk. The usage text at the end describes the same
 * options for the user.
 */
#include "app/ProgramOptions.h"

#include <optional>

#include "acquisition/FramingText.h"
#include "view/TraceSettingsText.h"

namespace {

// Far beyond any serial hardware: a larger rate is a typing error, never a line.
constexpr qint64 kHighestLineRate = 20000000;

// A bare "--" is too short to count, so it is passed on with the other arguments instead of being
// refused as unknown.
bool isLongOption(const QString& arg) { return arg.size() > 2 && arg.startsWith(QLatin1String("--")); }

// An empty value is valid: baudGiven is set and baudRate stays 0, which tells "forget the rate"
// apart from "not mentioned", where baudGiven is false.
void takeBaudRate(const QString& text, ProgramOptions* options)
{
    options->baudGiven = true;
    if (text.isEmpty())
        return;
    bool ok = false;
    const qint64 rate = text.toLongLong(&ok);
    // The range is checked in 64 bits before narrowing. 4294976896, for one, would become 9600 as
    // a qint32; here it is refused. 0 and negative rates are refused too, and 20000000 is the
    // highest accepted.
    if (ok && rate > 0 && rate <= kHighestLineRate)
        options->baudRate = qint32(rate);
    else
        options->error = QStringLiteral("--baud: \"%1\" is not a line rate (a whole number of baud from 1 to %2, such as 115200)")
                             .arg(text)
                             .arg(kHighestLineRate);
}

// As with the rate, the flag is set even for an empty value, and framing then keeps its default.
// Text that does not parse leaves the default in place as well, but sets the error.
void takeFraming(const QString& text, ProgramOptions* options)
{
    options->framingGiven = true;
    if (text.isEmpty())
        return;
    if (const std::optional<platform::SerialFraming> framing = ParseFraming(text))
        options->framing = *framing;
    else
        options->error = QStringLiteral("--framing: \"%1\" is not a framing (data bits 5 to 8, parity N, E, O, M or S, stop bits 1 or 2, "
                                        "such as 7E1)")
                             .arg(text);
}

// Flow control has its own flag and field beside framing, so either can be given without touching
// the other.
void takeFlow(const QString& text, ProgramOptions* options)
{
    options->flowGiven = true;
    if (text.isEmpty())
        return;
    if (const std::optional<platform::FlowControl> flow = ParseFlow(text))
        options->flow = *flow;
    else
        options->error = QStringLiteral("--flow: \"%1\" is not a flow control (none, rtscts or xonxoff)").arg(text);
}

// Shared by --record and --export: file points at the field to fill, and option is the name as
// typed, for the message. An empty name is refused here, since these options have no remembered
// value to forget.
void takeFile(const QString& option, const QString& text, QString* file, ProgramOptions* options)
{
    if (text.isEmpty())
        options->error = QStringLiteral("%1: needs a file name").arg(option);
    else
        *file = text;
}

// The parse result goes straight into the optional, so refused text leaves it empty and the error
// set. An empty value gets no special treatment before parsing.
void takeFormat(const QString& text, ProgramOptions* options)
{
    options->format = ParseSampleFormat(text);
    if (!options->format)
        options->error = QStringLiteral("--format: \"%1\" is not a sample format (%2)").arg(text, SampleFormatNames().join(QLatin1String(", ")));
}

// No flag is needed, because an empty optional already means "not given". Text that is not a whole
// number, the empty text included, fails toInt and is refused along with counts out of range.
void takeChannels(const QString& text, ProgramOptions* options)
{
    bool ok = false;
    const int channels = text.toInt(&ok);
    if (ok && channels >= 1 && channels <= MAX_CHANNELS)
        options->channels = channels;
    else
        options->error = QStringLiteral("--channels: \"%1\" is not a count of channels (1 to %2)").arg(text).arg(MAX_CHANNELS);
}

// Stores the parsed zoom, or leaves the optional empty and sets the error.
void takeZoom(const QString& text, ProgramOptions* options)
{
    options->zoom = ParseZoom(text);
    if (!options->zoom)
        options->error = QStringLiteral("--zoom: \"%1\" is not a zoom (1, 2, 4 ... 64 samples a column, or 1/2, 1/4, 1/8 or 1/16 for "
                                        "that many columns a sample)")
                             .arg(text);
}

// The whole comma-separated text is parsed in one go, so one bad part refuses the entire trigger
// and none of it is kept.
void takeTrigger(const QString& text, ProgramOptions* options)
{
    options->trigger = ParseTrigger(text);
    if (!options->trigger)
        options->error = QStringLiteral("--trigger: \"%1\" is not a trigger (MODE,EDGE,LEVEL[,POSITION%]: off, auto, normal or single; "
                                        "rising, falling or either; 0x00 to 0xFF; 0 to 100, such as normal,rising,0x80,50)")
                             .arg(text);
}

}  // namespace

// On success arguments holds only what was not recognised, in its original order. After a refusal
// the rest of the command line has not been looked at and is missing from arguments, so a caller
// must test error before using either result.
ProgramOptions TakeProgramOptions(QStringList& arguments)
{
    ProgramOptions options;
    QStringList rest;
    // The error text doubles as the stop signal, so the message that survives is about the first
    // refused option.
    for (int i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        // File names and single-dash arguments such as -p or -Unregister are kept for the standard
        // command line.
        if (!isLongOption(arg)) {
            rest << arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        // Without an equals sign equals is -1, and left(-1) answers the whole string.
        // "--baud=9600" gives the option "--baud" and the value "9600".
        const QString option = arg.left(equals);
        // Names are compared in lower case, so "--BAUD" works too, while messages quote option as
        // the user typed it.
        const QString name = option.toLower();
        // Optional, to keep "--port=" (an empty value, which forgets the device) apart from
        // "--port" (no value yet).
        std::optional<QString> value;
        // Cut at the first equals sign only, so "--record=a=b.wav" names the file "a=b.wav".
        if (equals >= 0)
            value = arg.mid(equals + 1);
        // An option that takes a value, written "--name=value" or "--name value".
        const auto takeValue = [&](const char* needed) {
            // Advancing i consumes the next argument, so the loop does not see it again as an
            // option or a file. This happens only when no value came with an equals sign, even an
            // empty one.
            if (!value && i + 1 < arguments.size())
                value = arguments[++i];
            if (!value)
                options.error = QStringLiteral("%1: needs %2").arg(option, QLatin1String(needed));
            return value.has_value();
        };
        if (name == QLatin1String("--port")) {
            if (takeValue("a device, as in --port=/dev/ttyUSB0")) {
                // The device name is not checked here; an empty one is accepted and means the
                // default device.
                options.portGiven = true;
                options.portDevice = *value;
            }
        } else if (name == QLatin1String("--baud")) {
            if (takeValue("a line rate, as in --baud=115200"))
                takeBaudRate(*value, &options);
        } else if (name == QLatin1String("--framing")) {
            if (takeValue("data bits, parity and stop bits, as in --framing=7E1"))
                takeFraming(*value, &options);
        } else if (name == QLatin1String("--flow")) {
            if (takeValue("a flow control, as in --flow=rtscts"))
                takeFlow(*value, &options);
        } else if (name == QLatin1String("--record")) {
            if (takeValue("a WAV file, as in --record=line.wav"))
                takeFile(option, *value, &options.recordFile, &options);
        } else if (name == QLatin1String("--export")) {
            if (takeValue("a CSV or WAV file, as in --export=samples.csv CAPTURE"))
                takeFile(option, *value, &options.exportFile, &options);
        } else if (name == QLatin1String("--format")) {
            if (takeValue("a sample format, as in --format=text"))
                takeFormat(*value, &options);
        } else if (name == QLatin1String("--channels")) {
            if (takeValue("a count of channels, as in --channels=2"))
                takeChannels(*value, &options);
        } else if (name == QLatin1String("--zoom")) {
            if (takeValue("samples a column, as in --zoom=16 or --zoom=1/4"))
                takeZoom(*value, &options);
        } else if (name == QLatin1String("--trigger")) {
            if (takeValue("a mode, an edge and a level, as in --trigger=normal,rising,0x80,50"))
                takeTrigger(*value, &options);
        } else if (name == QLatin1String("--list-ports") || name == QLatin1String("--help") || name == QLatin1String("--version")) {
            // takeValue is not called for these, so a value can only have come with an equals
            // sign. "--help=" is refused, while in "--help FILE" the file stays an argument of its
            // own.
            if (value) {
                options.error = QStringLiteral("%1: takes no value").arg(option);
            } else {
                // Or-ed in, so that a later flag does not clear an earlier one: "--help --version"
                // sets both.
                options.listPorts |= name == QLatin1String("--list-ports");
                options.help |= name == QLatin1String("--help");
                options.version |= name == QLatin1String("--version");
            }
        } else {
            options.error = QStringLiteral("%1: unknown option").arg(option);
        }
    }
    // Replaced only after the loop, because arg refers into the list while it runs.
    arguments = rest;
    return options;
}

// The text states limits and defaults in words, such as 20000000 baud and 1 to 8 channels. They
// are not taken from the constants the checks use, so a change to one needs the same change here.
QString ProgramUsage()
{
    return QStringLiteral(
        "Usage: kivrel [OPTION]... [FILE]\n"
        "Shows the bytes arriving on serial port COM1 as a live trace; FILE is a capture to load.\n"
        "\n"
        "  --port=DEVICE   use DEVICE as COM1 (default /dev/ttyS0); remembered for later starts\n"
        "                  unless it is a pseudo-terminal; --port= forgets it again\n"
        "  --baud=RATE     read the line at RATE baud, 1 to 20000000 (default 9600);\n"
        "                  remembered for later starts; --baud= forgets it again\n"
        "  --framing=FRAME data bits (5-8), parity (N, E, O, M, S) and stop bits (1, 2),\n"
        "                  such as 7E1 (default 8N1); remembered; --framing= forgets it\n"
        "  --flow=FLOW     flow control: none (default), rtscts or xonxoff; remembered;\n"
        "                  --flow= forgets it\n"
        "  --record=FILE   record every byte read from the line into the WAV file FILE\n"
        "                  (8-bit mono, RATE/10 samples a second at 8N1), FILE-2.wav...\n"
        "                  past 4 GiB and when the rate changes; in a --format other than\n"
        "                  bytes, the numbers into FILE as CSV (.csv) or 32-bit float WAV\n"
        "  --export=OUT CAPTURE\n"
        "                  write the samples of the capture file CAPTURE to OUT, a .csv or\n"
        "                  .wav file, at the --baud rate (default 9600), and end\n"
        "  --format=NAME   take the line's bytes as: bytes (default: each byte a sample),\n"
        "                  text (lines of numbers: \"512\", \"1.5,-2\", \"a:1 b:2\"), or binary\n"
        "                  u16le, u16be, i16le, i16be or f32le; remembered\n"
        "  --channels=N    binary formats: N channels interleaved, 1 to 8 (default 1);\n"
        "                  remembered\n"
        "  --zoom=N        show N samples a column (1, 2, 4 ... 64; 1 is the actual size),\n"
        "                  or 1/N: a sample N columns wide (1/2, 1/4, 1/8, 1/16)\n"
        "  --trigger=MODE,EDGE,LEVEL[,POSITION]\n"
        "                  hold a repeating signal still: MODE off (default), auto, normal\n"
        "                  or single; EDGE rising, falling or either; LEVEL 0x00 to 0xFF\n"
        "                  or 0 to 255; the edge at POSITION % of the width (default 50),\n"
        "                  such as --trigger=normal,rising,0x80,50\n"
        "  --list-ports    list the serial devices present and end\n"
        "  -p FILE         load FILE without showing a window, then end\n"
        "  -Unregister     remove the desktop registration and the settings\n"
        "  --help          show this help and end\n"
        "  --version       show the version and end\n"
        "\n"
        "A long option's value may also follow it as the next argument (--port DEVICE).\n"
        "Exit status: 0 done, 1 the program could not start (no display, for one) or\n"
        "--export could not read or write a file,\n"
        "2 the command line was refused.\n");
}
