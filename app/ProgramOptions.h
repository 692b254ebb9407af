#pragma once
// The program's own long options, taken out of the arguments before the standard command line
// is read: --port=DEVICE, --help, --version.

#include <QStringList>

struct ProgramOptions {
    bool portGiven = false;
    QString portDevice;  // given empty: back to the default device
    bool help = false;
    bool version = false;
};

// Removes the options it knows from arguments and answers them.
ProgramOptions TakeProgramOptions(QStringList& arguments);

QString ProgramUsage();
