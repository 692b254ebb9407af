#pragma once
// The commands that open no window (help, version, the port list, unregistering): they must work
// where no window system can be reached, from an ssh shell or a script.

#include <QStringList>
#include <optional>

struct ProgramOptions;

// Answers --help, --version or --list-ports on standard output, or a refused option in one line
// on standard error; the exit status when it answered, nothing when the program goes on.
std::optional<int> AnswerProgramOptions(const ProgramOptions& options);

// Whether the arguments (without the program name) ask only for such a command.
bool AsksForNoWindow(const QStringList& arguments);
