#pragma once
// The program's own options, taken out of the arguments before the standard command line is
// read: --port=DEVICE, --baud=RATE, --framing=7E1, --flow=NAME, --record=FILE, --export=FILE,
// --format=NAME, --channels=N, --zoom=N, --trigger=MODE,EDGE,LEVEL[,POSITION], --list-ports, --help (or -h), --version. A value may also
// follow its option as the next argument. Any other argument beginning with "--" is refused, as
// is an option short of its value: a mistyped option must not start the window on the wrong line.

#include <QStringList>
#include <optional>

#include "acquisition/SampleFormat.h"
#include "platform/SerialFraming.h"
#include "view/TraceSettings.h"

struct ProgramOptions {
    bool portGiven = false;
    QString portDevice;  // given empty: back to the default device
    bool baudGiven = false;
    qint32 baudRate = 0;  // given empty: 0, back to the default rate
    bool framingGiven = false;
    platform::SerialFraming framing;  // data bits, parity and stop bits; given empty: 8N1
    bool flowGiven = false;
    platform::FlowControl flow = platform::FlowControl::None;  // given empty: none
    std::optional<SampleFormat> format;  // how the line's bytes are taken as samples; remembered
    std::optional<int> channels;         // binary formats: channels interleaved, 1..8; remembered
    QString recordFile;   // record the line into this WAV file from the start
    QString exportFile;   // export the capture file given to this CSV or WAV file, without a window
    std::optional<Zoom> zoom;                // the view's zoom from the start
    std::optional<TriggerSettings> trigger;  // the view's trigger from the start
    QString error;        // the first option refused, and why; the program ends at once
    bool listPorts = false;
    bool help = false;
    bool version = false;
};

// Removes the options it knows from arguments and answers them.
ProgramOptions TakeProgramOptions(QStringList& arguments);

QString ProgramUsage();
