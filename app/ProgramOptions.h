#pragma once
// The program's own long options, taken out of the arguments before the standard command line
// is read: --port=DEVICE, --help, --version.

#include <QStringList>

struct ProgramOptions {
    QString portDevice;  // empty: not given
    bool help = false;
    bool version = false;
};

// Removes the options it knows from arguments and answers them.
ProgramOptions TakeProgramOptions(QStringList& arguments);

QString ProgramUsage();
