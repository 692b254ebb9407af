#pragma once
// The commands that open no window (help, version, unregistering): they must work where no
// window system can be reached, from an ssh shell or a script.

#include <QStringList>

// Whether the arguments (without the program name) ask only for such a command.
bool AsksForNoWindow(const QStringList& arguments);
