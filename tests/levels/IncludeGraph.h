#pragma once
// The program's include graph read from its sources, and the rules of its levels checked on it:
// each folder includes only its own files and those of the folders below it, no include circle
// between any two units (a header with its source file is one unit), and operating-system headers
// only in platform/.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct IncludeGraph {
    // Unit ("framework/Document") -> units it includes, both as paths from the source root.
    QMap<QString, QSet<QString>> units;
    // "file: <header>" for each operating-system header included by a file.
    QStringList systemIncludes;
};

// Reads every .h and .cpp below root, skipping build trees. Quoted includes that name no file of
// the tree (generated .moc files) are left out.
IncludeGraph readIncludeGraph(const QString& root);

// "app/X -> view/Y" for each include that goes sideways or up; folders outside the levels
// (tests, bench, tools) may include anything.
QStringList upwardIncludes(const IncludeGraph& graph);

// Each circle as "a -> b -> c -> a", smallest first.
QStringList includeCircles(const IncludeGraph& graph);

// Operating-system headers included outside platform/ and the folders outside the levels.
QStringList systemHeadersAbovePlatform(const IncludeGraph& graph);
