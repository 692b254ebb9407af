// File names as bytes: what is not UTF-8 survives the trip into text and back.

#include <QtTest>

#include "TestMain.h"
#include "platform/FileNames.h"

class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");  // with U+FFFD for each byte that is not UTF-8

        QTest::newRow("ASCII") << QByteArray("/tmp/run 1.bin") << QStringLiteral("/tmp/run 1.bin");
        QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xc3\xa9.bin") << QStringLiteral("/tmp/caf\u00e9.bin");
        QTest::newRow("four-byte UTF-8") << QByteArray("/\xf0\x9f\x93\x88.bin") << QStringLiteral("/\U0001F4C8.bin");
        QTest::newRow("Latin-1 byte") << QByteArray("/tmp/caf\xe9.bin") << QStringLiteral("/tmp/caf\uFFFD.bin");
        QTest::newRow("cut sequence") << QByteArray("/a\xc3") << QStringLiteral("/a\uFFFD");
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf") << QStringLiteral("/a\uFFFD\uFFFD");
        // The UTF-8 form of a surrogate is no UTF-8 either: it must not pass for a kept byte.
        QTest::newRow("encoded surrogate") << QByteArray("/\xed\xb3\xa9") << QStringLiteral("/\uFFFD\uFFFD\uFFFD");
        QTest::newRow("every high byte") << [] {
            QByteArray all("/");
            for (int b = 0x80; b <= 0xFF; ++b)
                all += char(b);
            return all;
        }() << QStringLiteral("/") + QString(128, QChar::ReplacementCharacter);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = platform::decodeFileName(bytes);
        QCOMPARE(platform::encodeFileName(name), bytes);
        QCOMPARE(platform::displayFileName(name), shown);
        QCOMPARE(platform::hasRawBytes(name), shown.contains(QChar::ReplacementCharacter));
        // Names that are UTF-8 read exactly as Qt reads them, so stored names stay valid.
        if (!platform::hasRawBytes(name))
            QCOMPARE(name, QString::fromUtf8(bytes));
    }

    void absolutePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("absolute");  // "$CWD" stands for the current folder

        QTest::newRow("absolute") << QStringLiteral("/tmp/a.bin") << QStringLiteral("/tmp/a.bin");
        QTest::newRow("dot parts") << QStringLiteral("/tmp/x/../y/./a.bin") << QStringLiteral("/tmp/y/a.bin");
        QTest::newRow("relative") << QStringLiteral("a.bin") << QStringLiteral("$CWD/a.bin");
        QTest::newRow("kept byte") << QStringLiteral("/tmp/../caf\xDCE9.bin") << QStringLiteral("/caf\xDCE9.bin");
    }

    void absolutePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, absolute);
        QCOMPARE(platform::absolutePath(path), QString(absolute).replace(QStringLiteral("$CWD"), QDir::currentPath()));
        QCOMPARE(platform::fileTitle(platform::absolutePath(path)), absolute.mid(absolute.lastIndexOf(QLatin1Char('/')) + 1));
    }

    void arguments()
    {
        char program[] = "kivrel";
        char dde[] = "-dde";
        char name[] = "/tmp/caf\xe9.bin";
        char* argv[] = {program, dde, name, nullptr};
        const QStringList arguments = platform::decodeArguments(3, argv);
        QCOMPARE(arguments, (QStringList{QStringLiteral("-dde"), QStringLiteral("/tmp/caf\xDCE9.bin")}));
        QCOMPARE(platform::encodeFileName(arguments[1]), QByteArray(name));
    }
};

KIVREL_TEST_MAIN(TestFileNames)
#include "tst_file_names.moc"
