#pragma once
// The program's own long options, taken out of the arguments before the standard command line
// is read: --port=DEVICE, --baud=RATE, --list-ports, --help, --version.

#include <QStringList>

struct ProgramOptions {
    bool portGiven = false;
    QString portDevice;  // given empty: back to the default device
    bool baudGiven = false;
    qint32 baudRate = 0;  // given empty: 0, back to the default rate
    QString error;        // what was wrong with an option; the program ends at once
    bool listPorts = false;
    bool help = false;
    bool version = false;
};

// Removes the options it knows from arguments and answers them.
ProgramOptions TakeProgramOptions(QStringList& arguments);

QString ProgramUsage();
