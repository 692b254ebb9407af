// Save in a numbers format: the first Save of the run says that a capture holds the line's bytes
// and offers Export; Save Bytes saves the capture as Save does in bytes; Save in bytes asks
// nothing.

#include <QMessageBox>
#include <QPushButton>

#include "TestMain.h"
#include "AppFixture.h"
#include "acquisition/PortNames.h"

class TestNumberSave : public QObject {
    Q_OBJECT

private slots:
    void saveSaysOnceThatCapturesHoldBytes()
    {
        auto [box, app, frame] = StartedApp();
        const auto saidBox = [frame = frame] { return frame->GetMainWindow()->findChild<QMessageBox*>(); };
        QVERIFY(frame->SendCommand(ID_FILE_SAVE));
        QCOMPARE(app->prompts.size(), 1);
        QVERIFY(!saidBox());

        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::Text, 1});
        app->promptAnswer = box.path(QStringLiteral("numbers.bin"));
        QVERIFY(frame->SendCommand(ID_FILE_SAVE));
        QMessageBox* said = saidBox();
        QVERIFY(said);
        QVERIFY2(said->text().contains(QStringLiteral("bytes")), qPrintable(said->text()));
        QCOMPARE(app->prompts.size(), 1);
        QStringList buttons;
        QPushButton* saveBytes = nullptr;
        for (QAbstractButton* button : said->buttons()) {
            buttons << button->text();
            if (button->text() == QStringLiteral("Save Bytes"))
                saveBytes = qobject_cast<QPushButton*>(button);
        }
        QVERIFY2(buttons.contains(QStringLiteral("Export...")) && buttons.contains(QStringLiteral("Cancel")) && saveBytes, qPrintable(buttons.join(u'|')));
        saveBytes->click();
        QCOMPARE(app->prompts.size(), 2);
        QVERIFY(QFile::exists(box.path(QStringLiteral("numbers.bin"))));
        QTRY_VERIFY(!saidBox());

        // Once a run: Save As now goes straight to its file name.
        app->promptAnswer.clear();
        QVERIFY(frame->SendCommand(ID_FILE_SAVE_AS));
        QCOMPARE(app->prompts.size(), 3);
        QVERIFY(!saidBox());
        SetPortSampleFormat(QStringLiteral("COM1"), {});
    }
};

KIVREL_TEST_MAIN(TestNumberSave)
#include "tst_number_save.moc"
