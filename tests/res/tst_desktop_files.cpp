// The files a desktop and its software centres read, checked by the validators they are built
// against: a file they refuse or warn about hides the program from menus and stores.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "TestMain.h"

class TestDesktopFiles : public QObject {
    Q_OBJECT

private slots:
    void validates_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");

        // Pedantic: infos aside, any remark fails, as it would in a store's import.
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net", "--pedantic"}
                                  << QStringLiteral(KIVREL_METAINFO);
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList() << QStringLiteral(KIVREL_DESKTOP_ENTRY);
    }

    void validates()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);

        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments << file);
        QVERIFY(process.waitForFinished(60000));
        const QByteArray output = process.readAll();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());
        // desktop-file-validate reports hints with a zero exit code.
        QVERIFY2(!output.contains("warning:") && !output.contains("error:"), output.constData());
    }
};

KIVREL_TEST_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
