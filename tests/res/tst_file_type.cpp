// The installed MIME type, read by the toolkit's own MIME database: captures are known by name
// and by content, whatever they are called.
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include "TestMain.h"
#include "document/KivrelDoc.h"

// One temporary folder serves the whole run: it holds the copied MIME package and the file each
// row writes, and goes when the test object is destroyed.
class TestFileType : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the full path, or an empty string when the open or write fails or falls short. The
    // file closes on return, so its buffered bytes are on disk before the caller looks at it.
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() ? file.fileName() : QString();
    }

private slots:
    // Only the package under test and the toolkit's built-in types are known.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString packages = m_dir.filePath(QStringLiteral("share/mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(QStringLiteral(KIVREL_MIME_PACKAGE), packages + QStringLiteral("/kivrel.xml")));
        // Set before the first lookup, since the database finds its packages through these
        // variables. With XDG_DATA_DIRS unset, the system's default folders would be searched too.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("share")).toLocal8Bit());
    }

    void knownByNameOrContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("capture");

        const QByteArray samples(1000, '\x80');
        QTest::newRow("saved capture, other extension") << "renamed.dat" << CaptureFileHeader() + samples << true;
        QTest::newRow("saved capture, no extension") << "renamed" << CaptureFileHeader() + samples << true;
        QTest::newRow("header line alone") << "short" << QByteArray("Kivrel capture\n") << true;
        // The content has no header line, so the name alone must decide; the same bytes as
        // other.dat are no capture.
        QTest::newRow("any content, the extension") << "old.bin wav" << QByteArray(400, 'H') + samples << true;
        // A space stands where the newline should be, so the text alone is no match.
        QTest::newRow("line end missing") << "near.dat" << QByteArray("Kivrel capture samples") << false;
        QTest::newRow("not at the start") << "late.dat" << QByteArray(" Kivrel capture\n") << false;
        QTest::newRow("other bytes") << "other.dat" << QByteArray(400, 'H') + samples << false;
    }

    void knownByNameOrContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, capture);
        const QString path = writeFile(name, content);
        QVERIFY(!path.isEmpty());
        // The default match mode weighs both name and content.
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        QCOMPARE(type == QLatin1String("application/x-kivrel-document"), capture);
    }
};

KIVREL_TEST_MAIN(TestFileType)
#include "tst_file_type.moc"
