#include <QAction>
#include <QMenu>

#include <fcntl.h>
#include <unistd.h>

#include "TestMain.h"
#include "AppFixture.h"
#include "framework/RecentFileList.h"
#include "platform/FileNames.h"

namespace {

// Loads a file the way the user does: the Open command, the dialog answered with path.
void openByCommand(TestApp& app, const QString& path)
{
    app.promptAnswer = path;
    app.Frame()->SendCommand(ID_FILE_OPEN);
    app.promptAnswer.clear();
}

QMenu* fileMenu(CFrameWnd* frame) { return frame->GetTopMenus().value(0); }

// The File menu as shown once it opened: each visible item as "text" or "text (greyed)", "-" a separator.
QStringList shownFileMenu(CFrameWnd* frame)
{
    QMenu* menu = fileMenu(frame);
    Q_EMIT menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    }
    return items;
}

// Temporary paths are long: the menu shows them shortened (the rule is checked in menuText).
QString entry(int index, const QString& path) { return AfxRecentFileMenuText(index, path); }

QStringList fileMenuAround(const QStringList& recentItems)
{
    return QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "-"} + recentItems + QStringList{"-", "E&xit"};
}

}  // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

private slots:
    void loads_data()
    {
        QTest::addColumn<QStringList>("loads");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("seven keep the last six") << QStringList{"1", "2", "3", "4", "5", "6", "7"} << QStringList{"7", "6", "5", "4", "3", "2"};
        QTest::newRow("repeat moves to the top") << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
        QTest::newRow("repeat of the last of six") << QStringList{"1", "2", "3", "4", "5", "6", "1"} << QStringList{"1", "6", "5", "4", "3", "2"};
        // Names are compared as the file system compares them: letter case makes another file.
        QTest::newRow("another letter case is another file") << QStringList{"Case", "x", "case"} << QStringList{"case", "x", "Case"};
    }

    void loads()
    {
        QFETCH(QStringList, loads);
        QFETCH(QStringList, expected);
        auto [box, app, frame] = StartedApp();
        QVERIFY(app->initResult);
        for (const QString& name : loads) {
            const QString path = box.path(name + QStringLiteral(".bin"));
            if (!QFile::exists(path))
                box.WriteCapture(name + QStringLiteral(".bin"), "s");
            openByCommand(*app, path);
        }
        QVERIFY(app->messages.isEmpty());
        QStringList paths;
        for (const QString& name : expected)
            paths << box.path(name + QStringLiteral(".bin"));
        QCOMPARE(app->RecentFiles(), paths);
    }

    // An entry whose file is gone reports it when chosen and leaves the list; the document stays.
    void failedEntryRemoved()
    {
        Sandbox box;
        const QString gone = box.WriteCapture(QStringLiteral("gone.bin"), "g");
        const QString kept = box.WriteCapture(QStringLiteral("kept.bin"), "k");
        auto app = StartApp({gone});
        openByCommand(*app, kept);
        QCOMPARE(app->RecentFiles(), (QStringList{kept, gone}));
        QVERIFY(QFile::remove(gone));

        QVERIFY(app->Frame()->SendCommand(ID_FILE_MRU_FILE1 + 1));
        QCOMPARE(app->messages, QStringList{gone + QStringLiteral(" was not found.")});
        QCOMPARE(app->RecentFiles(), QStringList{kept});
        QCOMPARE(app->Frame()->GetWindowText(), QStringLiteral("kept.bin - kivrel"));
    }

    // Written at exit to "Recent File List", File1 on; read back by the next start.
    void persisted()
    {
        Sandbox box;
        QStringList files;
        for (const char* name : {"a.bin", "b.bin", "c.bin"})
            files.prepend(box.WriteCapture(QString::fromLatin1(name), "p"));
        {
            auto app = StartApp({});
            for (auto it = files.crbegin(); it != files.crend(); ++it)
                openByCommand(*app, *it);
            app->ExitInstance();
        }
        {
            auto settings = box.Settings();
            settings->beginGroup(QStringLiteral("Recent File List"));
            QCOMPARE(settings->childKeys().size(), 3);
            for (int i = 0; i < files.size(); ++i)
                QCOMPARE(settings->value(QStringLiteral("File%1").arg(i + 1)).toString(), files[i]);
        }
        auto next = StartApp({});
        QCOMPARE(next->RecentFiles(), files);
        QCOMPARE(shownFileMenu(next->Frame()).mid(5, 3),
                 (QStringList{entry(0, files[0]), entry(1, files[1]), entry(2, files[2])}));
    }

    // Written as soon as it changes, so a crash or a power cut loses nothing; names that are not
    // UTF-8 keep their bytes, and entries written as text before stay readable.
    void writtenOnChange()
    {
        Sandbox box;
        const QByteArray rawName = QFile::encodeName(box.path(QString())) + "/caf\xe9.bin";
        const QString text = box.WriteCapture(QStringLiteral("caf\u00e9.bin"), "t");
        {
            auto settings = box.Settings();
            settings->setValue(QStringLiteral("Recent File List/File1"), text);
        }
        const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, QByteArray(401, 'r').constData(), 401), ssize_t(401));
        ::close(fd);
        const auto removeRaw = qScopeGuard([&] { ::unlink(rawName.constData()); });

        auto app = StartApp({});
        QCOMPARE(app->RecentFiles(), QStringList{text});
        const QString raw = platform::decodeFileName(rawName);
        openByCommand(*app, raw);
        QVERIFY2(app->messages.isEmpty(), qPrintable(app->messages.join(QLatin1Char('\n'))));
        QCOMPARE(app->Frame()->GetWindowText(), QStringLiteral("caf\uFFFD.bin - kivrel"));

        // No exit yet: the settings hold the list already.
        auto settings = box.Settings();
        QCOMPARE(settings->value(QStringLiteral("Recent File List/File1")).toByteArray(), rawName);
        QCOMPARE(settings->value(QStringLiteral("Recent File List/File2")).toString(), text);
        QCOMPARE(shownFileMenu(app->Frame()).at(5), entry(0, raw));
        QVERIFY(entry(0, raw).endsWith(QStringLiteral("caf\uFFFD.bin")));
        app.reset();
        QCOMPARE(StartApp({})->RecentFiles(), (QStringList{raw, text}));
    }

    // However long an entry, the File menu stays narrower than the screen: folders go first, then
    // the middle of the file name.
    void longEntriesFitTheScreen()
    {
        Sandbox box;
        const QString longName = QStringLiteral("/data/") + QString(10000, QLatin1Char('n')) + QStringLiteral("-end.bin");
        const QString longFolders = QStringLiteral("/data/") + QString(10000, QLatin1Char('f')) + QStringLiteral("/short.bin");
        {
            auto settings = box.Settings();
            settings->setValue(QStringLiteral("Recent File List/File1"), longName);
            settings->setValue(QStringLiteral("Recent File List/File2"), longFolders);
        }
        auto app = StartApp({});
        const QStringList items = shownFileMenu(app->Frame());
        QCOMPARE(items.at(6), QStringLiteral("&2 /.../short.bin"));
        const QString first = items.at(5);
        QVERIFY2(first.startsWith(QStringLiteral("&1 nnn")) && first.endsWith(QStringLiteral("nnn-end.bin")), qPrintable(first.left(80)));
        QVERIFY2(first.contains(QChar(0x2026)), "no ellipsis in the middle");
        QMenu* menu = fileMenu(app->Frame());
        QVERIFY2(menu->sizeHint().width() < menu->screen()->availableGeometry().width(), qPrintable(QString::number(menu->sizeHint().width())));
    }

    // More entries than the list holds are left in the settings unread.
    void readsAtMostSix()
    {
        Sandbox box;
        {
            auto settings = box.Settings();
            for (int i = 1; i <= 7; ++i)
                settings->setValue(QStringLiteral("Recent File List/File%1").arg(i), QStringLiteral("/f%1.bin").arg(i));
        }
        auto app = StartApp({});
        QCOMPARE(app->RecentFiles(), (QStringList{"/f1.bin", "/f2.bin", "/f3.bin", "/f4.bin", "/f5.bin", "/f6.bin"}));
    }

    void menuText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << 0 << "/tmp/a.bin" << "&1 /tmp/a.bin";
        QTest::newRow("sixth entry") << 5 << "/tmp/a.bin" << "&6 /tmp/a.bin";
        QTest::newRow("30 characters") << 1 << "/home/user/captures/run001.bin" << "&2 /home/user/captures/run001.bin";
        QTest::newRow("31 characters") << 0 << "/home/user/captures/run0001.bin" << "&1 /.../user/captures/run0001.bin";
        QTest::newRow("trailing folders kept") << 0 << "/home/user/captures/2024/march/run1.bin" << "&1 /.../2024/march/run1.bin";
        QTest::newRow("only the name fits") << 0 << "/home/user/a-rather-long-folder-name/capture-01.bin" << "&1 /.../capture-01.bin";
        // A name that alone is too long is shown whole rather than cut.
        QTest::newRow("name alone too long") << 0 << "/data/an-extremely-long-capture-file-name-01.bin"
                                             << "&1 an-extremely-long-capture-file-name-01.bin";
        QTest::newRow("ampersand is no mnemonic") << 0 << "/tmp/R&D.bin" << "&1 /tmp/R&&D.bin";
    }

    void menuText()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(AfxRecentFileMenuText(index, path), text);
        const QString shown = AfxAbbreviatePath(path, 30);
        if (QFileInfo(path).fileName().size() <= 26)
            QVERIFY2(shown.size() <= 30, qPrintable(shown));
    }

    // The recent-file slot of the File menu, from empty to filled and back to empty.
    void fileMenuSlot()
    {
        Sandbox box;
        const QString a = box.WriteCapture(QStringLiteral("a.bin"), "a");
        const QString b = box.WriteCapture(QStringLiteral("b.bin"), "b");
        auto app = StartApp({});
        CMainFrame* frame = app->Frame();
        QCOMPARE(shownFileMenu(frame), fileMenuAround({"Recent File (greyed)"}));
        QVERIFY(!frame->SendCommand(ID_FILE_MRU_FILE1));

        openByCommand(*app, a);
        openByCommand(*app, b);
        QCOMPARE(shownFileMenu(frame), fileMenuAround({entry(0, b), entry(1, a)}));

        // Choosing the second entry opens its file again and brings it to the top.
        frame->GetCommandAction(ID_FILE_MRU_FILE1 + 1)->trigger();
        QCOMPARE(frame->GetWindowText(), QStringLiteral("a.bin - kivrel"));
        QCOMPARE(shownFileMenu(frame), fileMenuAround({entry(0, a), entry(1, b)}));

        // Both files gone: each entry goes when chosen, and the greyed placeholder comes back.
        QVERIFY(QFile::remove(a));
        QVERIFY(QFile::remove(b));
        QVERIFY(frame->SendCommand(ID_FILE_NEW));
        frame->GetCommandAction(ID_FILE_MRU_FILE1 + 1)->trigger();
        frame->GetCommandAction(ID_FILE_MRU_FILE1)->trigger();
        QCOMPARE(app->messages, (QStringList{b + " was not found.", a + " was not found."}));
        QCOMPARE(shownFileMenu(frame), fileMenuAround({"Recent File (greyed)"}));
    }
};

KIVREL_TEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
