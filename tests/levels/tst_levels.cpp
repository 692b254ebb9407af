// The levels of the source tree: app over document, view and res, over acquisition, over
// framework, over its drawing layer framework/gdi, over platform. A failure names the files, so
// the include can be taken back.

#include <QtTest>

#include "IncludeGraph.h"

namespace {

using Files = QMap<QString, QString>;  // path -> contents

// Writes the files below root, making their folders first, since opening a QFile for writing
// creates no missing folder. QVERIFY returns without a value on failure, so the function has to be
// void.
void writeTree(const QString& root, const Files& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + '/' + it.key();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8());
    }
}

}  // namespace

// Tries the include checker on small invented trees with known answers, then runs it on the real
// source tree.
class TestLevels : public QObject {
    Q_OBJECT

private slots:
    // The checker on small trees, each with one fault of a kind (or none).
    void checker_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("upward");
        QTest::addColumn<QStringList>("circles");
        QTest::addColumn<QStringList>("system");

        // Holds the includes that must pass. The system header sits in platform, Doc.cpp including
        // its own header adds no edge because both are one unit, doc.moc counts as generated, and
        // tests lies outside the levels, so its use of app and sys/stat.h goes unreported. The
        // other trees start from copies of this one.
        const Files clean = {
            {"platform/Sys.h", "#include <unistd.h>\n"},
            {"framework/Doc.h", "#include \"platform/Sys.h\"\n#include <QString>\n#include \"framework/gdi/Pen.h\"\n"},
            {"framework/gdi/Pen.h", "#include \"platform/Sys.h\"\n"},
            {"framework/Doc.cpp", "#include \"framework/Doc.h\"\n#include \"doc.moc\"\n"},
            {"view/View.cpp", "#include \"framework/Doc.h\"\n"},
            {"app/App.cpp", "#include \"view/View.h\"\n#include \"framework/Doc.h\"\n"},
            {"view/View.h", ""},
            {"tests/view/tst_view.cpp", "#include \"app/App.h\"\n#include <sys/stat.h>\n"},
        };
        QTest::newRow("clean") << clean << QStringList() << QStringList() << QStringList();

        Files up = clean;
        // View.cpp already includes Doc.h, so this one line breaks two rules: framework at level 2
        // uses view at level 4, and the units framework/Doc and view/View now include each other.
        up["framework/Doc.cpp"] += "#include \"view/View.h\"\n";
        QTest::newRow("framework reaches up to view")
            << up << QStringList{"framework/Doc -> view/View"}
            << QStringList{"framework/Doc -> view/View -> framework/Doc"} << QStringList();

        // The drawing layer is a room below the rest of its folder.
        Files gdiUp = clean;
        // Empty but needed: an include counts as the tree's own only if the file exists, and would
        // otherwise be listed as a system header.
        gdiUp["framework/Wnd.h"] = "";
        gdiUp["framework/gdi/Pen.cpp"] = "#include \"framework/gdi/Pen.h\"\n#include \"framework/Wnd.h\"\n";
        QTest::newRow("gdi reaches up into framework") << gdiUp << QStringList{"framework/gdi/Pen -> framework/Wnd"}
                                                       << QStringList() << QStringList();

        Files sideways = clean;
        // Both rooms are at level 4, and an include between rooms may only go down, so equal
        // levels are reported too.
        sideways["view/View.h"] = "#include \"document/Capture.h\"\n";
        sideways["document/Capture.h"] = "";
        QTest::newRow("view uses document") << sideways << QStringList{"view/View -> document/Capture"}
                                            << QStringList() << QStringList();

        // The three units share one room, so nothing goes upward. The circle is printed from its
        // alphabetically first unit, framework/A.
        Files circle = clean;
        circle["framework/A.h"] = "#include \"framework/B.h\"\n";
        circle["framework/B.h"] = "";
        circle["framework/B.cpp"] = "#include \"framework/C.h\"\n";  // through the .cpp
        circle["framework/C.h"] = "#include \"A.h\"\n";  // relative to its own folder
        QTest::newRow("circle of three in one folder")
            << circle << QStringList()
            << QStringList{"framework/A -> framework/B -> framework/C -> framework/A"} << QStringList();

        Files system = clean;
        system["framework/Doc.cpp"] += "#include <X11/Xlib.h>\n";
        // The spaces after the hash must not hide the include, and cerrno must pass as a C++
        // header. The expected list is sorted, so acquisition comes before framework.
        system["acquisition/Port.cpp"] = "#  include <termios.h>\n#include <cerrno>\n";
        QTest::newRow("system headers above platform")
            << system << QStringList() << QStringList()
            << QStringList{"acquisition/Port.cpp: <termios.h>", "framework/Doc.cpp: <X11/Xlib.h>"};

        // Angle brackets name a file of the tree as quotes do.
        Files angled = clean;
        angled["framework/Doc.cpp"] += "#include <document/Capture.h>\n";
        angled["document/Capture.h"] = "";
        QTest::newRow("<document/...> in framework") << angled << QStringList{"framework/Doc -> document/Capture"}
                                                     << QStringList() << QStringList();

        // Above platform/ only C++'s and Qt's headers: whatever else a header is, it is named.
        Files allowedTree = clean;
        allowedTree["view/View.h"] = "#include <QtCore/QString>\n#include <QtWidgets>\n#include <string_view>\n#include <cstdio>\n";
        QTest::newRow("C++ and Qt headers") << allowedTree << QStringList() << QStringList() << QStringList();
        // stdio.h is reported although cstdio above passes, as the C headers are accepted only
        // under their C++ names. The quoted unistd.h matches no file beside View.cpp or under the
        // root, so it falls through to the same check and keeps its quotes in the report.
        for (const char* header : {"<xkbcommon/xkbcommon.h>", "<mntent.h>", "<utmpx.h>", "<stdio.h>", "<boost/asio.hpp>", "\"unistd.h\""}) {
            Files outside = allowedTree;
            outside["view/View.cpp"] += QStringLiteral("#include %1\n").arg(QLatin1String(header));
            QTest::newRow(header) << outside << QStringList() << QStringList()
                                  << QStringList{QStringLiteral("view/View.cpp: %1").arg(QLatin1String(header))};
        }

        // Every ending of a C++ source or header is read.
        for (const char* ending : {"hpp", "hh", "hxx", "cc", "cxx", "ipp", "inl", "tpp"}) {
            Files other = clean;
            // Breaks two rules at once, so a file skipped for its ending would leave both expected
            // entries missing.
            other[QStringLiteral("framework/Extra.%1").arg(QLatin1String(ending))] = "#include \"view/View.h\"\n#include <pwd.h>\n";
            QTest::newRow(ending) << other << QStringList{"framework/Extra -> view/View"} << QStringList()
                                  << QStringList{QStringLiteral("framework/Extra.%1: <pwd.h>").arg(QLatin1String(ending))};
        }
    }

    void checker()
    {
        QFETCH(Files, files);
        QFETCH(QStringList, upward);
        QFETCH(QStringList, circles);
        QFETCH(QStringList, system);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        writeTree(root.path(), files);
        const IncludeGraph graph = readIncludeGraph(root.path());
        QCOMPARE(upwardIncludes(graph), upward);
        QCOMPARE(includeCircles(graph), circles);
        QCOMPARE(systemHeadersAbovePlatform(graph), system);
    }

    void sourceTreeKeepsItsLevels()
    {
        const IncludeGraph graph = readIncludeGraph(QStringLiteral(KIVREL_SOURCE_DIR));
        // A wrong path would give an empty graph, which passes the three checks below; a unit
        // known to exist rules that out.
        QVERIFY2(graph.units.contains("app/KivrelApp"), "the source tree was not found");
        QString problems;
        // Collects the findings rather than failing at the first, so one run names the offending
        // includes of all three rules.
        const auto report = [&problems](const QString& heading, const QStringList& found) {
            if (!found.isEmpty())
                problems += heading + ":\n  " + found.join("\n  ") + '\n';
        };
        report("includes that go up or sideways", upwardIncludes(graph));
        report("include circles", includeCircles(graph));
        report("headers of neither C++ nor Qt above platform/", systemHeadersAbovePlatform(graph));
        QVERIFY2(problems.isEmpty(), qPrintable('\n' + problems));
    }
};

QTEST_GUILESS_MAIN(TestLevels)
#include "tst_levels.moc"
