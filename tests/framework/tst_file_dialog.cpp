// The Open and Save As dialog leaves no settings file of its own behind.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "TestMain.h"
#include "framework/FileDialog.h"

class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    void writesNoSettings_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("Open") << true;
        QTest::newRow("Save As") << false;
    }

    void writesNoSettings()
    {
        QFETCH(bool, open);
        QTemporaryDir config;
        // Sends user settings to a fresh folder, so a file the dialog writes would show up there.
        // It has to be set before the dialog creates its settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        AfxFileDialogRequest request;
        request.title = QStringLiteral("Open");
        request.filterName = QStringLiteral("Kivrel Files (*.bin wav)");
        request.filterPattern = QStringLiteral("*.bin wav");
        request.allFilesName = QStringLiteral("All Files (*.*)");
        request.open = open;
        bool shown = false;
        // AfxRunFileDialog does not return until the dialog is closed, so a timer set beforehand
        // cancels it from inside the dialog's own event loop. The capture by reference holds
        // because shown outlives that call.
        QTimer::singleShot(0, qApp, [&shown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            shown = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        // Just a name: the file is never created, so the folder stays empty.
        QString fileName = config.filePath(QStringLiteral("proposed.bin"));

        QVERIFY(!AfxRunFileDialog(nullptr, request, fileName));

        // Without this, the empty folder would also pass if no QFileDialog had opened.
        QVERIFY(shown);
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The program's own settings still go where they went.
        QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("org"), QStringLiteral("app")).fileName(),
                 config.filePath(QStringLiteral("org/app.conf")));
    }
};

KIVREL_TEST_MAIN(TestFileDialog)
#include "tst_file_dialog.moc"
