/*
 * Starts the application inside a sandbox of throwaway data folders and checks which desktop files
 * the start writes, leaves alone or removes: the MIME package, the desktop entry and the icons.
 * The helpers at the top build the expected paths, plant files before a start and parse what a
 * start wrote. A start-up test first fills the sandbox, then calls StartApp, then looks at the
 * disk, so planted files have to be in place before the call. Some tests start twice on one
 * sandbox, because the second run has to react to what the first one left. The quoting test alone
 * needs no start and calls the platform function directly.
 */
#include <QImage>
#include <QXmlStreamReader>

#include "AppFixture.h"
#include "FileContents.h"
#include "TestMain.h"
#include "platform/ShellRegistration.h"

namespace {

// Also spelled out in the planted mime/types and globs2 contents further down; a change here has
// to be made there too, or those rows would describe a foreign type.
const QString kMimeType = QStringLiteral("application/x-kivrel-document");
// The row "icon at 48" lists the remaining sizes by hand, so a size added here has to be added
// there.
const QList<int> kIconSizes = {16, 32, 48, 64, 128, 256};

// The user's package has another file name than the one planted for all users, kivrel.xml, while
// the desktop entry has the same name in both places.
QString packagePath(const Sandbox& box) { return box.dataHome() + QStringLiteral("/mime/packages/Kivrel.Document.xml"); }
QString entryPath(const Sandbox& box) { return box.dataHome() + QStringLiteral("/applications/kivrel.desktop"); }
QString iconPath(const Sandbox& box, int size)
{
    // arg() replaces both %1 marks with the one number: 48 gives 48x48.
    return box.dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/kivrel.png").arg(size);
}

// Whether a process of the machine runs program (a detached run of it, say).
bool running(const QString& program)
{
    // Process folders are those whose names begin with a digit. A process that ends between the
    // listing and the open only makes the open fail, and the search goes on.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // The arguments in cmdline are separated by zero bytes. A script started through its #!
        // line has the interpreter first and its own path after it, so the whole list is searched,
        // not just the first item.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(program.toLocal8Bit()))
            return true;
    }
    return false;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // Creates the missing parent folders, since open() makes only the file itself. A folder that
    // can't be made shows up as a failed open, and so as false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct MimePackage {
    QString type;
    QString comment;
    QStringList globs;
    QStringList magic;  // "type offset value" of each match
};

// A missing or malformed file gives an empty package, so a caller comparing the type fails instead
// of passing on half-read data.
MimePackage readPackage(const QString& path)
{
    MimePackage package;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return package;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Elements are matched by name alone, wherever they are nested, and end tags and text are
        // skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            package.type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("comment"))
            package.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("glob"))
            package.globs << xml.attributes().value(QLatin1String("pattern")).toString();
        else if (xml.name() == QLatin1String("match")) {
            // A match with type string, offset 0 and value V is kept as "string 0 V". Escapes in
            // the value stay as written, so a line break remains a backslash and an n.
            const QXmlStreamAttributes a = xml.attributes();
            package.magic << QStringLiteral("%1 %2 %3").arg(a.value(QLatin1String("type")), a.value(QLatin1String("offset")), a.value(QLatin1String("value")));
        }
    }
    return xml.hasError() ? MimePackage{} : package;
}

// The keys of one group of a desktop entry, values as written.
QMap<QString, QString> readEntryGroup(const QString& path, const QString& group)
{
    QMap<QString, QString> keys;
    // Empty until the first header, so lines before it belong to no named group.
    QString current;
    for (const QByteArray& raw : readFile(path).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // "[Desktop Entry]" has 15 characters; mid(1, 13) leaves the bare name. Other lines split
        // at the first '=' only: "Exec=kivrel --port=/dev/ttyUSB0 %f" gives the key Exec and keeps
        // the second '=' in the value.
        if (line.startsWith(QLatin1Char('[')))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

}  // namespace

// QtTest runs a slot once for each row that its _data twin adds, and QFETCH picks the row's values
// by column name, so the names and types in both have to agree.
class TestShellRegistration : public QObject {
    Q_OBJECT

private slots:
    // An Exec argument in double quotes: '"', '`', '$' and '\' escaped by '\', then the value's
    // own escaping doubles every '\', and '%' is literal only doubled.
    void quoteExecArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/kivrel" << "\"/usr/bin/kivrel\"";
        QTest::newRow("blanks") << "/opt/my apps/kivrel" << "\"/opt/my apps/kivrel\"";
        // In the file this reads a\\"b: the quote gets one backslash, which the value's own
        // escaping then doubles.
        QTest::newRow("double quote") << "/opt/a\"b/kivrel" << "\"/opt/a\\\\\"b/kivrel\"";
        QTest::newRow("dollar") << "/opt/$HOME/kivrel" << "\"/opt/\\\\$HOME/kivrel\"";
        QTest::newRow("backtick") << "/opt/a`b/kivrel" << "\"/opt/a\\\\`b/kivrel\"";
        // One backslash becomes two by the argument's quoting and four by the value's escaping;
        // the C++ literal doubles them once more to eight.
        QTest::newRow("backslash") << "/opt/a\\b/kivrel" << "\"/opt/a\\\\\\\\b/kivrel\"";
        QTest::newRow("percent") << "/opt/100%/kivrel" << "\"/opt/100%%/kivrel\"";
        QTest::newRow("single quote needs nothing") << "/opt/it's/kivrel" << "\"/opt/it's/kivrel\"";
        // These become \n and \t with a single backslash. Escaping them before the doubling step
        // would leave two.
        QTest::newRow("line break and tab") << "/opt/a\nb\tc/kivrel" << "\"/opt/a\\nb\\tc/kivrel\"";
    }

    void quoteExecArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(platform::quoteExecArgument(argument), quoted);
    }

    void writesTypeAndEntry()
    {
        auto [box, app, frame] = StartedApp();
        QVERIFY(app->initResult);

        const MimePackage package = readPackage(packagePath(box));
        QCOMPARE(package.type, kMimeType);
        QCOMPARE(package.comment, QStringLiteral("Kivrel Document"));
        // One glob with a blank in it, not two globs.
        QCOMPARE(package.globs, QStringList{"*.bin wav"});
        // The same content rule as the installed type: the first line of a saved capture.
        QCOMPARE(package.magic, QStringList{"string 0 Kivrel capture\\n"});
        // Parses the package meant for all users with the same reader, so the two content rules
        // can't drift apart unnoticed.
        QCOMPARE(readPackage(QStringLiteral(KIVREL_MIME_PACKAGE)).magic, package.magic);

        const QString program = QCoreApplication::applicationFilePath();
        // The Exec value expected below is just the path between quotes, which holds only if no
        // character of the path needs escaping.
        QVERIFY2(!program.contains(QRegularExpression(QStringLiteral("[ \"`$\\\\%]"))), "the build path needs quoting of its own");
        const auto entry = readEntryGroup(entryPath(box), QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // %f stands outside the quotes, because field codes are not allowed inside a quoted
        // argument.
        QCOMPARE(entry.value(QStringLiteral("Exec")), QLatin1Char('"') + program + QStringLiteral("\" -dde %f"));
        QCOMPARE(entry.value(QStringLiteral("MimeType")), kMimeType + QLatin1Char(';'));
        QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("kivrel"));
        // Found by the same words as the entry installed for all users.
        const QString keywords = readEntryGroup(QStringLiteral(KIVREL_DESKTOP_ENTRY), QStringLiteral("Desktop Entry")).value(QStringLiteral("Keywords"));
        QVERIFY(keywords.contains(QStringLiteral("oscilloscope;")));
        QCOMPARE(entry.value(QStringLiteral("Keywords")), keywords);
        // Printing prints nothing: the desktop offers no such action.
        QVERIFY(!entry.contains(QStringLiteral("Actions")));
        // readEntryGroup drops other groups, so an action group can be seen only in the raw text.
        QVERIFY(!readFile(entryPath(box)).contains("[Desktop Action"));

        // A missing or undecodable icon loads as a null image of size 0x0 and fails the
        // comparison.
        for (int size : kIconSizes)
            QCOMPARE(QImage(iconPath(box, size)).size(), QSize(size, size));
    }

    // What is installed for all users is not registered again: the user's copy would hide it.
    void installedForAllUsers_data()
    {
        QTest::addColumn<QStringList>("installed");  // under the system data folder
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QList<int>>("icons");  // the sizes written for the user

        const QList<int> all = kIconSizes;
        QTest::newRow("nothing") << QStringList{} << true << true << all;
        QTest::newRow("desktop entry") << QStringList{"applications/kivrel.desktop"} << false << true << all;
        QTest::newRow("MIME package") << QStringList{"mime/packages/kivrel.xml"} << true << false << all;
        // The type counts as installed when the built database lists it, even with no package file
        // beside it.
        QTest::newRow("MIME type in a built database") << QStringList{"mime/types"} << true << false << all;
        // Icons are decided size by size: the one at 48 is left out and the other five are still
        // written.
        QTest::newRow("icon at 48") << QStringList{"icons/hicolor/48x48/apps/kivrel.png"} << true << true << QList<int>{16, 32, 64, 128, 256};
        QTest::newRow("all of it")
            << QStringList{"applications/kivrel.desktop", "mime/packages/kivrel.xml", "icons/hicolor/16x16/apps/kivrel.png",
                           "icons/hicolor/32x32/apps/kivrel.png", "icons/hicolor/48x48/apps/kivrel.png",
                           "icons/hicolor/64x64/apps/kivrel.png", "icons/hicolor/128x128/apps/kivrel.png",
                           "icons/hicolor/256x256/apps/kivrel.png"}
            << false << false << QList<int>{};
    }

    void installedForAllUsers()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, entry);
        QFETCH(bool, package);
        QFETCH(QList<int>, icons);
        Sandbox box;
        // A system database that knows only a foreign type must not count as ours. The
        // "mime/types" row overwrites this file with one that lists both.
        QVERIFY(writeFile(box.systemData() + QStringLiteral("/mime/types"), "application/x-other\n"));
        // Apart from mime/types the content is a mere "x": the expected results depend on the file
        // being there, not on what it says.
        for (const QString& name : installed)
            QVERIFY(writeFile(box.systemData() + QLatin1Char('/') + name, name == "mime/types" ? "application/x-other\napplication/x-kivrel-document\n" : "x"));

        auto app = StartApp({});
        QVERIFY(app->initResult);
        QCOMPARE(QFile::exists(entryPath(box)), entry);
        QCOMPARE(QFile::exists(packagePath(box)), package);
        // Checks both directions: a listed size has to exist and an unlisted one has to be absent.
        for (int size : kIconSizes)
            QVERIFY2(QFile::exists(iconPath(box, size)) == icons.contains(size), qPrintable(QString::number(size)));
    }

    // Installing for all users after runs from a build tree: what those runs registered gives
    // way, but a desktop entry the user made stays.
    void earlierRegistrationGivesWay_data()
    {
        QTest::addColumn<bool>("userMadeEntry");
        QTest::newRow("registered at start") << false;
        QTest::newRow("made by the user") << true;
    }

    void earlierRegistrationGivesWay()
    {
        QFETCH(bool, userMadeEntry);
        Sandbox box;
        // The returned application is dropped at the end of the statement, so this run is over
        // before the files for all users appear.
        StartApp({});
        // Takes the place of the registered entry at the same path but has its own Exec line, so
        // the path alone can't decide what is removed.
        const QByteArray userEntry = "[Desktop Entry]\nType=Application\nName=My scope\nExec=kivrel --port=/dev/ttyUSB0 %f\n";
        if (userMadeEntry)
            QVERIFY(writeFile(entryPath(box), userEntry));
        // Of the icons only size 32 is installed, so the user's 32 has to go while the 16 stays.
        for (const char* name : {"applications/kivrel.desktop", "mime/packages/kivrel.xml", "icons/hicolor/32x32/apps/kivrel.png"})
            QVERIFY(writeFile(box.systemData() + QLatin1Char('/') + QLatin1String(name), "x"));

        StartApp({});
        QCOMPARE(QFile::exists(entryPath(box)), userMadeEntry);
        if (userMadeEntry)
            QCOMPARE(readFile(entryPath(box)), userEntry);
        QVERIFY(!QFile::exists(packagePath(box)));
        QVERIFY(!QFile::exists(iconPath(box, 32)));
        QVERIFY(QFile::exists(iconPath(box, 16)));
    }

    // A second start leaves files that are right alone, and mends one that is not.
    void idempotent_data()
    {
        QTest::addColumn<bool>("damage");
        QTest::newRow("unchanged") << false;
        QTest::newRow("damaged entry") << true;
    }

    void idempotent()
    {
        QFETCH(bool, damage);
        Sandbox box;
        StartApp({});
        const QByteArray package = readFile(packagePath(box));
        const QByteArray entry = readFile(entryPath(box));
        QVERIFY(!package.isEmpty());
        QVERIFY(!entry.isEmpty());
        if (damage)
            QVERIFY(writeFile(entryPath(box), "[Desktop Entry]\n"));
        // A date long past: any rewrite would stamp the file with the current time and be noticed
        // even if the bytes came out the same.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        for (const QString& path : {packagePath(box), entryPath(box)}) {
            QFile file(path);
            // setFileTime needs an open file, and WriteOnly would empty it. The time is set after
            // the damage is written, since that write would change it again.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }

        StartApp({});
        QCOMPARE(readFile(packagePath(box)), package);
        QCOMPARE(readFile(entryPath(box)), entry);
        QCOMPARE(QFileInfo(packagePath(box)).lastModified().toUTC(), old);
        // The entry's time has to be kept when nothing was damaged and has to change when it was;
        // the package keeps its time in both rows.
        QCOMPARE(QFileInfo(entryPath(box)).lastModified().toUTC() == old, !damage);
    }

    // Another type's claim on the glob survives: our type is registered without it.
    void foreignAssociation_data()
    {
        // The first folder picks the place: data is the user's data home, system the folder shared
        // by all users.
        QTest::addColumn<QString>("file");  // under the sandbox
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("globOurs");

        const QByteArray head = "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        QTest::newRow("package in data home")
            << "data/mime/packages/other.xml"
            << head + "  <mime-type type=\"application/x-other\">\n    <glob pattern=\"*.bin wav\"/>\n  </mime-type>\n</mime-info>\n" << false;
        // Single quotes and blanks around '=' are valid XML, so a plain text search for
        // pattern="..." would miss this claim.
        QTest::newRow("package, single quotes")
            << "data/mime/packages/other.xml"
            << head + "  <mime-type type='application/x-other'>\n    <glob pattern = '*.bin wav'/>\n  </mime-type>\n</mime-info>\n" << false;
        QTest::newRow("globs2 in data home") << "data/mime/globs2" << QByteArray("50:application/x-other:*.bin wav\n") << false;
        QTest::newRow("globs2 in a system folder") << "system/mime/globs2" << QByteArray("# comment\n50:application/x-other:*.bin wav\n") << false;
        // A globs2 line is weight:type:glob with optional flags after it; ":cs" must not be taken
        // as part of the glob.
        QTest::newRow("globs2 with flags") << "system/mime/globs2" << QByteArray("50:application/x-other:*.bin wav:cs\n") << false;
        QTest::newRow("globs2 naming our type") << "data/mime/globs2" << QByteArray("50:application/x-kivrel-document:*.bin wav\n") << true;
        // Globs are compared whole: "*.bin" is another glob than "*.bin wav" and takes nothing
        // from our type.
        QTest::newRow("globs2, another glob") << "system/mime/globs2" << QByteArray("50:application/x-other:*.bin\n") << true;
    }

    void foreignAssociation()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, globOurs);
        Sandbox box;
        QVERIFY(writeFile(box.path(file), content));

        auto app = StartApp({});
        QVERIFY(app->initResult);
        const MimePackage package = readPackage(packagePath(box));
        QCOMPARE(package.type, kMimeType);
        // A claimed glob costs only the glob; the type checked above and the desktop entry below
        // are still registered.
        QCOMPARE(package.globs, globOurs ? QStringList{"*.bin wav"} : QStringList{});
        QVERIFY(QFile::exists(entryPath(box)));
        QCOMPARE(readFile(box.path(file)), content);
    }

    void unregisterRemoves()
    {
        Sandbox box;
        const QString foreign = box.dataHome() + QStringLiteral("/mime/packages/other.xml");
        QVERIFY(writeFile(foreign, "<mime-info/>\n"));
        StartApp({});
        QStringList ours = {packagePath(box), entryPath(box)};
        for (int size : kIconSizes)
            ours << iconPath(box, size);
        // Without this check the absence tested after -Unregister could simply mean that nothing
        // had been written.
        for (const QString& path : ours)
            QVERIFY2(QFile::exists(path), qPrintable(path));

        auto app = StartApp({QStringLiteral("-Unregister")});
        // The start does its removal and ends there, so a false initResult is the expected
        // outcome.
        QVERIFY(!app->initResult);
        for (const QString& path : ours)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(foreign));
    }

    // Two database runs on one folder at once can fail: a start that unregisters runs it once,
    // and has waited for it when it ends; a plain start runs it once start-up is over.
    void databaseUpdatedOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-Unregister on a fresh home") << QStringList{"-Unregister"};
        QTest::newRow("plain start on a fresh home") << QStringList{};
    }

    void databaseUpdatedOnce()
    {
        QFETCH(QStringList, arguments);
        Sandbox box;
        const QString log = box.path(QStringLiteral("runs.log"));
        const QString tool = box.path(QStringLiteral("bin/update-mime-database"));
        // Stands in for the real tool and logs its arguments at start and end. The half second
        // between them makes overlapping runs visible: two at once would log start, start, end,
        // end.
        QVERIFY(writeFile(tool, QStringLiteral("#!/bin/sh\necho \"start $*\" >> '%1'\n/bin/sleep 0.5\necho \"end $*\" >> '%1'\n").arg(log).toLocal8Bit()));
        // writeFile makes an ordinary file, which can't be run until it gets the execute bit.
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oneRun = QStringLiteral("start %1/mime\nend %1/mime\n").arg(box.dataHome()).toLocal8Bit();

        auto app = StartApp(arguments);
        if (arguments.isEmpty()) {
            QVERIFY(!QFile::exists(log));  // not during start-up
            QTRY_COMPARE_WITH_TIMEOUT(readFile(log), oneRun, 20000);
        } else {
            // Read without waiting: the end line is there only if the start waited out the
            // script's half second.
            QCOMPARE(readFile(log), oneRun);
        }
        // Nothing left to run after it: what start-up queued has run, and no run is under way.
        QCoreApplication::processEvents();
        // The script may still be exiting after its last echo. Once it is gone, the log is
        // compared again, as a second run would have added lines.
        QTRY_VERIFY_WITH_TIMEOUT(!running(tool), 20000);
        QCOMPARE(readFile(log), oneRun);
    }

    // A data folder that cannot be written to costs the registration, not the start.
    void unwritableDataHome()
    {
        Sandbox box;
        // A plain file in the folder's place blocks creating anything below it even for root, whom
        // write permissions would not stop.
        QVERIFY(writeFile(box.dataHome() + QStringLiteral("/mime"), "a file where a folder belongs"));
        QVERIFY(writeFile(box.dataHome() + QStringLiteral("/applications"), "a file where a folder belongs"));
        auto app = StartApp({});
        QVERIFY(app->initResult);
        // The failed registration must not bring up a message either.
        QVERIFY(app->messages.isEmpty());
        QVERIFY(app->Frame()->GetMainWindow()->isVisible());
    }
};

KIVREL_TEST_MAIN(TestShellRegistration)
#include "tst_shell_registration.moc"
