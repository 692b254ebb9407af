#pragma once
// The program's include graph read from its sources, and the rules of its levels checked on it:
// each room (a folder; framework/gdi is a room of its own below the rest of framework/) includes
// only its own files and those of the rooms below it, no include circle
// between any two units (a header with its source file is one unit), and above platform/ no header
// but the tree's own, the C++ standard library's and Qt's.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct IncludeGraph {
    // Unit ("framework/Document") -> units it includes, both as paths from the source root.
    QMap<QString, QSet<QString>> units;
    // "file: <header>" for each header of neither the tree, nor C++, nor Qt (the operating system's,
    // the C library's under its C name, another library's).
    QStringList systemIncludes;
};

// Reads every C++ source and header below root, whatever its ending, skipping build trees. An
// include names a file of the tree in quotes or angle brackets alike; the moc's output is left out.
IncludeGraph readIncludeGraph(const QString& root);

// "app/X -> view/Y" for each include that goes sideways or up; folders outside the levels
// (tests, bench, tools) may include anything.
QStringList upwardIncludes(const IncludeGraph& graph);

// Each circle as "a -> b -> c -> a", smallest first.
QStringList includeCircles(const IncludeGraph& graph);

// Headers of neither the tree, nor C++, nor Qt, included above platform/ (folders outside the
// levels may include anything).
QStringList systemHeadersAbovePlatform(const IncludeGraph& graph);
