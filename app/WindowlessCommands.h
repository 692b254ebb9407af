#pragma once
// The commands that open no window (help, version, the port list, an export, unregistering): they must work
// where no window system can be reached, from an ssh shell or a script.

#include <QStringList>
#include <optional>

struct ProgramOptions;

// Answers --help, --version or --list-ports on standard output, or a refused option in one line
// on standard error; the exit status when it answered, nothing when the program goes on.
std::optional<int> AnswerProgramOptions(const ProgramOptions& options);

// Answers --export=OUT CAPTURE (arguments: what is left once the options are taken): every
// sample of the capture file, in file order, to OUT; one line on standard error when it cannot.
// The exit status when export was asked for, nothing otherwise.
std::optional<int> AnswerExport(const ProgramOptions& options, const QStringList& arguments);

// Whether the arguments (without the program name) ask only for such a command.
bool AsksForNoWindow(const QStringList& arguments);
