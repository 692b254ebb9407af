#include "IncludeGraph.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// The rooms, lowest first; rooms on one level do not include each other. A room is a top folder,
// or a folder inside one that lies below the rest of it (the drawing layer under the framework).
const QMap<QString, int> kLevels = {
    {"platform", 0}, {"framework/gdi", 1}, {"framework", 2}, {"acquisition", 3},
    {"document", 4}, {"view", 4}, {"res", 4}, {"app", 5},
};

// Every ending a C++ source or header may have.
const QStringList kSourceFiles = {"*.h", "*.hh", "*.hpp", "*.hxx", "*.h++", "*.c", "*.cc", "*.cpp", "*.cxx", "*.c++",
                                  "*.ipp", "*.inl", "*.tpp", "*.txx", "*.ixx", "*.cppm"};

// The C++ standard library's headers (C++20 and C++23), the C library's among them under their
// C++ names (<cstdio>, not <stdio.h>).
const QSet<QString> kStandardHeaders = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno", "cfenv",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt", "compare", "complex",
    "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio",
    "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
    "filesystem", "flat_map", "flat_set", "format", "forward_list", "fstream", "functional", "future", "generator",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits", "list",
    "locale", "map", "mdspan", "memory", "memory_resource", "mutex", "new", "numbers", "numeric", "optional",
    "ostream", "print", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore", "set",
    "shared_mutex", "source_location", "span", "spanstream", "sstream", "stack", "stacktrace", "stdexcept",
    "stdfloat", "stop_token", "streambuf", "string", "string_view", "syncstream", "system_error", "thread",
    "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray",
    "variant", "vector", "version",
};

// Qt's: class and module headers (<QString>, <QtTest>) and anything under a module's folder
// (<QtCore/QString>).
const QRegularExpression kQtHeader(R"(^Q[A-Za-z0-9]*$|^Qt[A-Za-z0-9]*/)");

// What the build makes beside the sources: the moc's and uic's output.
const QRegularExpression kGeneratedFile(R"(\.moc$|(^|/)(moc|ui)_[^/]+$)");

bool allowedAboveSystem(const QString& header) { return kStandardHeaders.contains(header) || kQtHeader.match(header).hasMatch(); }

// The deepest room that holds the file or unit; outside them, its top folder.
QString roomOf(const QString& path)
{
    QString room = path.section('/', 0, 0);
    for (auto it = kLevels.cbegin(); it != kLevels.cend(); ++it)
        if (path.startsWith(it.key() + '/') && it.key().size() > room.size())
            room = it.key();
    return room;
}

QString unitOf(const QString& path)
{
    const QFileInfo info(path);
    const QString dir = info.path();
    return (dir == "." ? QString() : dir + '/') + info.completeBaseName();
}

}  // namespace

IncludeGraph readIncludeGraph(const QString& rootPath)
{
    static const QRegularExpression include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const QDir root(rootPath);
    IncludeGraph graph;
    QDirIterator it(rootPath, kSourceFiles, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = root.relativeFilePath(it.next());
        if (file.startsWith("build") || file.startsWith('.'))
            continue;
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString unit = unitOf(file);
        graph.units[unit];
        const QString dir = QFileInfo(file).path();
        while (!source.atEnd()) {
            const auto match = include.match(QString::fromUtf8(source.readLine()));
            if (!match.hasMatch())
                continue;
            const bool quoted = match.captured(1) == "\"";
            const QString name = match.captured(2).trimmed();
            // A file of the tree, however it is written: <view/X.h> is as much an include of
            // view/X.h as "view/X.h" is. Only quotes look beside the including file first.
            QString target;
            if (quoted && QFileInfo::exists(root.filePath(dir + '/' + name)))
                target = QDir::cleanPath(dir + '/' + name);
            else if (QFileInfo::exists(root.filePath(name)))
                target = QDir::cleanPath(name);
            if (!target.isEmpty()) {
                if (unitOf(target) != unit)
                    graph.units[unit].insert(unitOf(target));
            } else if (!kGeneratedFile.match(name).hasMatch() && !allowedAboveSystem(name)) {
                graph.systemIncludes << file + ": " + (quoted ? '"' + name + '"' : '<' + name + '>');
            }
        }
    }
    return graph;
}

QStringList upwardIncludes(const IncludeGraph& graph)
{
    QStringList found;
    for (auto it = graph.units.cbegin(); it != graph.units.cend(); ++it) {
        const QString from = roomOf(it.key());
        if (!kLevels.contains(from))
            continue;
        for (const QString& used : it.value()) {
            const QString to = roomOf(used);
            if (to == from)
                continue;
            if (!kLevels.contains(to) || kLevels[to] >= kLevels[from])
                found << it.key() + " -> " + used;
        }
    }
    found.sort();
    return found;
}

QStringList includeCircles(const IncludeGraph& graph)
{
    // Tarjan's strongly connected components; every component of more than one unit is a circle.
    QMap<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> components;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& v) {
        index[v] = low[v] = next++;
        stack << v;
        onStack.insert(v);
        for (const QString& w : graph.units.value(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v])
            return;
        QStringList component;
        QString w;
        do {
            w = stack.takeLast();
            onStack.remove(w);
            component << w;
        } while (w != v);
        if (component.size() > 1)
            components << component;
    };
    for (auto it = graph.units.cbegin(); it != graph.units.cend(); ++it)
        if (!index.contains(it.key()))
            visit(it.key());

    // Shows each component as one circle through it, found by a walk inside the component.
    QStringList circles;
    for (QStringList component : components) {
        component.sort();
        const QSet<QString> members(component.cbegin(), component.cend());
        QStringList path{component.first()};
        QSet<QString> seen{component.first()};
        std::function<bool(const QString&)> walk = [&](const QString& v) {
            QStringList nextUnits(graph.units.value(v).cbegin(), graph.units.value(v).cend());
            nextUnits.sort();
            for (const QString& w : nextUnits) {
                if (w == path.first()) {
                    path << w;
                    return true;
                }
                if (!members.contains(w) || seen.contains(w))
                    continue;
                seen.insert(w);
                path << w;
                if (walk(w))
                    return true;
                path.removeLast();
            }
            return false;
        };
        walk(path.first());
        QString shown = path.join(" -> ");
        if (path.size() - 1 < component.size())
            shown += QStringLiteral(" (circle among: %1)").arg(component.join(", "));
        circles << shown;
    }
    std::sort(circles.begin(), circles.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return circles;
}

QStringList systemHeadersAbovePlatform(const IncludeGraph& graph)
{
    QStringList found;
    for (const QString& entry : graph.systemIncludes) {
        const QString room = roomOf(entry.section(": ", 0, 0));
        if (kLevels.contains(room) && room != "platform")
            found << entry;
    }
    found.sort();
    return found;
}
