#include <QImage>
#include <QXmlStreamReader>

#include "AppFixture.h"
#include "framework/ShellRegistration.h"

namespace {

const QString kMimeType = QStringLiteral("application/x-kivrel-document");

QString packagePath(const Sandbox& box) { return box.dataHome() + QStringLiteral("/mime/packages/Kivrel.Document.xml"); }
QString entryPath(const Sandbox& box) { return box.dataHome() + QStringLiteral("/applications/kivrel.desktop"); }
QString iconPath(const Sandbox& box, int size)
{
    return box.dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/kivrel.png").arg(size);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct MimePackage {
    QString type;
    QString comment;
    QStringList globs;
};

MimePackage readPackage(const QString& path)
{
    MimePackage package;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return package;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            package.type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("comment"))
            package.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("glob"))
            package.globs << xml.attributes().value(QLatin1String("pattern")).toString();
    }
    return xml.hasError() ? MimePackage{} : package;
}

// The keys of one group of a desktop entry, values as written.
QMap<QString, QString> readEntryGroup(const QString& path, const QString& group)
{
    QMap<QString, QString> keys;
    QString current;
    for (const QByteArray& raw : contentOf(path).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('[')))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

}  // namespace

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
        QTest::newRow("double quote") << "/opt/a\"b/kivrel" << "\"/opt/a\\\\\"b/kivrel\"";
        QTest::newRow("dollar") << "/opt/$HOME/kivrel" << "\"/opt/\\\\$HOME/kivrel\"";
        QTest::newRow("backtick") << "/opt/a`b/kivrel" << "\"/opt/a\\\\`b/kivrel\"";
        QTest::newRow("backslash") << "/opt/a\\b/kivrel" << "\"/opt/a\\\\\\\\b/kivrel\"";
        QTest::newRow("percent") << "/opt/100%/kivrel" << "\"/opt/100%%/kivrel\"";
        QTest::newRow("single quote needs nothing") << "/opt/it's/kivrel" << "\"/opt/it's/kivrel\"";
        QTest::newRow("line break and tab") << "/opt/a\nb\tc/kivrel" << "\"/opt/a\\nb\\tc/kivrel\"";
    }

    void quoteExecArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(AfxQuoteExecArgument(argument), quoted);
    }

    void writesTypeAndEntry()
    {
        Sandbox box;
        auto app = StartApp({});
        QVERIFY(app->initResult);

        const MimePackage package = readPackage(packagePath(box));
        QCOMPARE(package.type, kMimeType);
        QCOMPARE(package.comment, QStringLiteral("Kivrel Document"));
        QCOMPARE(package.globs, QStringList{"*.bin wav"});

        const QString program = QCoreApplication::applicationFilePath();
        QVERIFY2(!program.contains(QRegularExpression(QStringLiteral("[ \"`$\\\\%]"))), "the build path needs quoting of its own");
        const auto entry = readEntryGroup(entryPath(box), QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Exec")), QLatin1Char('"') + program + QStringLiteral("\" -dde %f"));
        QCOMPARE(entry.value(QStringLiteral("MimeType")), kMimeType + QLatin1Char(';'));
        QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("kivrel"));
        const auto print = readEntryGroup(entryPath(box), QStringLiteral("Desktop Action Print"));
        QCOMPARE(print.value(QStringLiteral("Exec")), QLatin1Char('"') + program + QStringLiteral("\" -p %f"));

        for (int size : {32, 16})
            QCOMPARE(QImage(iconPath(box, size)).size(), QSize(size, size));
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
        const QByteArray package = contentOf(packagePath(box));
        const QByteArray entry = contentOf(entryPath(box));
        QVERIFY(!package.isEmpty());
        QVERIFY(!entry.isEmpty());
        if (damage)
            QVERIFY(writeFile(entryPath(box), "[Desktop Entry]\n"));
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        for (const QString& path : {packagePath(box), entryPath(box)}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }

        StartApp({});
        QCOMPARE(contentOf(packagePath(box)), package);
        QCOMPARE(contentOf(entryPath(box)), entry);
        QCOMPARE(QFileInfo(packagePath(box)).lastModified().toUTC(), old);
        QCOMPARE(QFileInfo(entryPath(box)).lastModified().toUTC() == old, !damage);
    }

    // Another type's claim on the glob survives: our type is registered without it.
    void foreignAssociation_data()
    {
        QTest::addColumn<QString>("file");  // under the sandbox
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("globOurs");

        const QByteArray head = "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        QTest::newRow("package in data home")
            << "data/mime/packages/other.xml"
            << head + "  <mime-type type=\"application/x-other\">\n    <glob pattern=\"*.bin wav\"/>\n  </mime-type>\n</mime-info>\n" << false;
        QTest::newRow("package, single quotes")
            << "data/mime/packages/other.xml"
            << head + "  <mime-type type='application/x-other'>\n    <glob pattern = '*.bin wav'/>\n  </mime-type>\n</mime-info>\n" << false;
        QTest::newRow("globs2 in data home") << "data/mime/globs2" << QByteArray("50:application/x-other:*.bin wav\n") << false;
        QTest::newRow("globs2 in a system folder") << "system/mime/globs2" << QByteArray("# comment\n50:application/x-other:*.bin wav\n") << false;
        QTest::newRow("globs2 with flags") << "system/mime/globs2" << QByteArray("50:application/x-other:*.bin wav:cs\n") << false;
        QTest::newRow("globs2 naming our type") << "data/mime/globs2" << QByteArray("50:application/x-kivrel-document:*.bin wav\n") << true;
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
        QCOMPARE(package.globs, globOurs ? QStringList{"*.bin wav"} : QStringList{});
        QVERIFY(QFile::exists(entryPath(box)));
        QCOMPARE(contentOf(box.path(file)), content);
    }

    void unregisterRemoves()
    {
        Sandbox box;
        const QString foreign = box.dataHome() + QStringLiteral("/mime/packages/other.xml");
        QVERIFY(writeFile(foreign, "<mime-info/>\n"));
        StartApp({});
        for (const QString& path : {packagePath(box), entryPath(box), iconPath(box, 32), iconPath(box, 16)})
            QVERIFY2(QFile::exists(path), qPrintable(path));

        auto app = StartApp({QStringLiteral("-Unregister")});
        QVERIFY(!app->initResult);
        for (const QString& path : {packagePath(box), entryPath(box), iconPath(box, 32), iconPath(box, 16)})
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(foreign));
    }

    // A data folder that cannot be written to costs the registration, not the start.
    void unwritableDataHome()
    {
        Sandbox box;
        QVERIFY(writeFile(box.dataHome() + QStringLiteral("/mime"), "a file where a folder belongs"));
        QVERIFY(writeFile(box.dataHome() + QStringLiteral("/applications"), "a file where a folder belongs"));
        auto app = StartApp({});
        QVERIFY(app->initResult);
        QVERIFY(app->messages.isEmpty());
        QVERIFY(app->Frame()->GetMainWindow()->isVisible());
    }
};

QTEST_MAIN(TestShellRegistration)
#include "tst_shell_registration.moc"
