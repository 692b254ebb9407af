/*
 * Starts the program again and again inside a throwaway Sandbox, with the arguments of a table
 * row, and checks what the start leaves behind: result and exit code, messages, window, loaded
 * samples, settings and desktop entry. Each function ending in _data fills the rows that the test
 * of the same name fetches. The sample store g_samples and COM1's device, rate, framing and format
 * belong to the process, not to one start. So init refills the store before a row, and tests of
 * remembered values clear COM1 between two starts to make the second one read the settings. Later
 * tests hand files over through the shell open channel and by drag and drop.
 */
#include <QDragEnterEvent>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMimeData>
#include <QScopeGuard>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "TestMain.h"
#include "AppFixture.h"
#include "acquisition/FramingText.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleStore.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Strings.h"
#include "platform/FileNames.h"
#include "platform/ShellOpenChannel.h"
#include "platform/ShellRegistration.h"

namespace {

// What a row expects of the window once the start returns. NoWindow asks for a null m_pMainWnd,
// while HiddenWindow is content with no frame at all or with one that is not visible.
enum WindowState { NoWindow, HiddenWindow, MaximizedWindow };

// Replaces placeholders anywhere inside an item, not only where they fill it: "--port=$DEV" and
// "$MISSING was not found." both work. The list comes by value, so the caller's row stays as
// fetched. Names go in the map's key order, and a text put in is searched for the names that
// follow.
QStringList substituted(QStringList list, const QMap<QString, QString>& names)
{
    for (QString& item : list)
        for (auto it = names.begin(); it != names.end(); ++it)
            item.replace(it.key(), it.value());
    return list;
}

// Whether this file exists is how the tests tell if a start has registered the program with the
// desktop.
QString desktopEntryOf(const Sandbox& box)
{
    return box.dataHome() + QStringLiteral("/applications/kivrel.desktop");
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every row. A cell that still holds 0xEE afterwards was not written
    // by a load, since no file written here has that value as a sample.
    void init() { std::fill(std::begin(g_samples), std::end(g_samples), 0xEE); }

    void templateStrings_data()
    {
        // The enumeration travels as an int and is cast back to DocStringIndex in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("window title") << int(CDocTemplate::windowTitle) << "kivrel";
        // An empty part is still a part: GetDocString must return true for it and hand back an
        // empty text.
        QTest::newRow("document name") << int(CDocTemplate::docName) << "";
        QTest::newRow("new-file name") << int(CDocTemplate::fileNewName) << "Kivrel";
        QTest::newRow("filter name") << int(CDocTemplate::filterName) << "Kivrel Files (*.bin wav)";
        // One extension, blank included: never split in two.
        QTest::newRow("filter extension") << int(CDocTemplate::filterExt) << ".bin wav";
        QTest::newRow("file type id") << int(CDocTemplate::regFileTypeId) << "Kivrel.Document";
        QTest::newRow("file type name") << int(CDocTemplate::regFileTypeName) << "Kivrel Document";
    }

    void templateStrings()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        auto [box, app, frame] = StartedApp();
        QVERIFY(app->GetDocTemplate());
        QString text;
        QVERIFY(app->GetDocTemplate()->GetDocString(text, CDocTemplate::DocStringIndex(field)));
        QCOMPARE(text, value);
        // The title every message box carries and the settings are named after.
        QCOMPARE(AfxLoadString(AFX_IDS_APP_TITLE), QStringLiteral("kivrel"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("exitCode");  // when the start ends: 0 the command was done
        QTest::addColumn<bool>("registered");

        const QStringList none;
        // The -1 in rows that start is a filler. The exit code is compared only where the start
        // ends.
        QTest::newRow("no arguments") << none << true << int(MaximizedWindow) << "Untitled - kivrel" << none << false << -1 << true;
        QTest::newRow("file") << QStringList{"$FILE"} << true << int(MaximizedWindow) << "capture.bin - kivrel" << none << true << -1 << true;
        QTest::newRow("relative file") << QStringList{"capture.bin"} << true << int(MaximizedWindow) << "capture.bin - kivrel" << none << true << -1 << true;
        // The end comes after the registration here, so the desktop entry is expected although the
        // start fails with 1.
        QTest::newRow("missing file") << QStringList{"$MISSING"} << false << int(NoWindow) << "" << QStringList{"$MISSING was not found."} << false << 1 << true;
        // A print command loads its file and then ends the start: initResult is false, yet the
        // exit code is 0 because the command was done.
        QTest::newRow("-p file") << QStringList{"-p", "$FILE"} << false << int(HiddenWindow) << "" << none << true << 0 << true;
        QTest::newRow("-P any case") << QStringList{"-P", "$FILE"} << false << int(HiddenWindow) << "" << none << true << 0 << true;
        QTest::newRow("-pt file printer driver port") << QStringList{"-pt", "$FILE", "printer", "driver", "port"} << false << int(HiddenWindow) << "" << none << true << 0 << true;
        // Unlike the plain missing file, a print command may already have its hidden frame, so the
        // row does not ask for a null main window.
        QTest::newRow("-p missing file") << QStringList{"-p", "$MISSING"} << false << int(HiddenWindow) << "" << QStringList{"$MISSING was not found."} << false << 1 << true;
        // An empty name is a missing file like any other: the message, then the end.
        QTest::newRow("empty file name") << QStringList{""} << false << int(NoWindow) << "" << QStringList{" was not found."} << false << 1 << true;
        // A leading "/" makes a path here, never the print switch.
        QTest::newRow("path beginning with /") << QStringList{"/p"} << false << int(NoWindow) << "" << QStringList{"/p was not found."} << false << 1 << true;
        // A switch the program does not know is skipped without a message, and the argument after
        // it still counts as the file.
        QTest::newRow("unknown switch and file") << QStringList{"-frobnicate", "$FILE"} << true << int(MaximizedWindow) << "capture.bin - kivrel" << none << true << -1 << true;
        QTest::newRow("unknown switch alone") << QStringList{"-x"} << true << int(MaximizedWindow) << "Untitled - kivrel" << none << false << -1 << true;
        QTest::newRow("-dde file, nothing running") << QStringList{"-dde", "$FILE"} << true << int(MaximizedWindow) << "capture.bin - kivrel" << none << true << -1 << true;
        QTest::newRow("-dde") << QStringList{"-dde"} << true << int(MaximizedWindow) << "Untitled - kivrel" << none << false << -1 << true;
        // Answered before anything else is set up: no message box, no window and no desktop entry,
        // with exit code 0.
        QTest::newRow("--help") << QStringList{"--help"} << false << int(NoWindow) << "" << none << false << 0 << false;
        QTest::newRow("--version") << QStringList{"--version"} << false << int(NoWindow) << "" << none << false << 0 << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, window);
        QFETCH(QString, title);
        QFETCH(QStringList, messages);
        QFETCH(bool, loaded);
        QFETCH(int, exitCode);
        QFETCH(bool, registered);

        Sandbox box;
        const QString file = box.WriteCapture(QStringLiteral("capture.bin"), QByteArray("\x01\x02\x03", 3));
        const QMap<QString, QString> names{{"$FILE", file}, {"$MISSING", box.path(QStringLiteral("missing.bin"))}};
        const QString oldCurrent = QDir::currentPath();
        // The row with the bare name "capture.bin" needs the sandbox as current directory. The old
        // one is put back before the first check, because a failing QCOMPARE returns from the
        // function and would leave later tests in the wrong directory.
        QDir::setCurrent(box.path(QString()));
        auto app = StartApp(substituted(arguments, names));
        QDir::setCurrent(oldCurrent);

        QCOMPARE(bool(app->initResult), started);
        // The expected messages go through the same placeholders as the arguments, since the
        // sandbox's path is known only now.
        QCOMPARE(app->messages, substituted(messages, names));
        if (!started)
            QCOMPARE(app->m_nExitCodeOnInitFailure, exitCode);
        CMainFrame* frame = app->Frame();
        switch (window) {
        case NoWindow:
            QVERIFY(!app->m_pMainWnd);
            break;
        case HiddenWindow:
            // The frame is tested first because a print command may leave none.
            QVERIFY(!frame || !frame->GetMainWindow()->isVisible());
            break;
        case MaximizedWindow:
            QVERIFY(frame);
            QVERIFY(frame->GetMainWindow()->isVisible());
            QVERIFY(frame->GetMainWindow()->windowState().testFlag(Qt::WindowMaximized));
            QCOMPARE(frame->GetWindowText(), title);
            QCOMPARE(frame->GetMainWindow()->acceptDrops(), true);
            break;
        }
        // The bytes 1, 2, 3 must stand at the front of the store. The recent list must name the
        // file by its full path, also when the argument was relative.
        if (loaded) {
            QCOMPARE(g_samples[0], 0x01);
            QCOMPARE(g_samples[2], 0x03);
            QCOMPARE(g_samples[3], 'H');  // the header's bytes stay behind the samples
            QCOMPARE(app->RecentFiles().value(0), file);
        } else {
            // Nothing was loaded: the filler from init is still in the first cell, and a file that
            // failed to open must not enter the recent list.
            QCOMPARE(g_samples[0], 0xEE);
            QVERIFY(app->RecentFiles().isEmpty());
        }
        QCOMPARE(QFile::exists(desktopEntryOf(box)), registered);
    }

    // -Unregister takes back the desktop registration and the settings, the older file's too, and
    // writes none at exit.
    void unregister_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Whether the message about the removal is shown. With -Embedding the same work is done in
        // silence.
        QTest::addColumn<bool>("told");
        QTest::newRow("-Unregister") << QStringList{"-Unregister"} << true;
        QTest::newRow("-unregserver") << QStringList{"-unregserver"} << true;
        QTest::newRow("with -Embedding") << QStringList{"-Unregister", "-Embedding"} << false;
    }

    void unregister()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, told);
        Sandbox box;
        const QString file = box.WriteCapture(QStringLiteral("capture.bin"), "x");
        {
            // This first start leaves behind what the second has to take back: a recent file in
            // the settings and the desktop entry. It ends with its block, before the second one
            // begins.
            auto first = StartApp({file});
            QVERIFY(first->initResult);
            first->ExitInstance();
        }
        // The files are shown to exist first. Otherwise the checks for their absence below would
        // pass even if nothing had been removed.
        QVERIFY(box.Settings()->contains(QStringLiteral("Recent File List/File1")));
        QVERIFY(QFile::exists(desktopEntryOf(box)));
        box.OlderSettings()->setValue(QStringLiteral("Settings/COM1Baud"), 300);
        QVERIFY(QFile::exists(box.OlderSettingsFile()));

        auto app = StartApp(arguments);
        QVERIFY(!app->initResult);
        QVERIFY(!app->m_pMainWnd);
        // Unregistering is a command that was done, so the start ends with false and exit code 0,
        // as for -p.
        QCOMPARE(app->m_nExitCodeOnInitFailure, 0);
        const QStringList expected{"System registry entries have been removed and the INI file (if any) was deleted."};
        QCOMPARE(app->messages, told ? expected : QStringList());
        QVERIFY(!QFile::exists(desktopEntryOf(box)));
        QVERIFY(!QFile::exists(box.dataHome() + QStringLiteral("/mime/packages/Kivrel.Document.xml")));
        QVERIFY(!QFile::exists(box.SettingsFile()));
        QVERIFY(!QFile::exists(box.OlderSettingsFile()));
        // Leaving the program is a moment when settings can be written. The two files are looked
        // for again to show that the exit does not bring them back.
        app->ExitInstance();
        QVERIFY(!QFile::exists(box.SettingsFile()));
        QVERIFY(!QFile::exists(box.OlderSettingsFile()));
    }

    // The settings live in config/kivrel/kivrel.conf. A file only where older versions kept them
    // is carried over once, recent files, line and rate included; once the new file exists, the
    // older one is not read again.
    void olderSettingsCarriedOver_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QStringList>("recent");
        QTest::newRow("only the older file") << true << false << "/dev/ttyOLD" << 115200 << QStringList{"/old/a.bin", "/old/b.bin"};
        QTest::newRow("both: the new one wins") << true << true << "/dev/ttyNEW" << 57600 << QStringList{"/new/c.bin"};
        // With no settings at all COM1 falls back to /dev/ttyS0 at 9600 baud, and the recent list
        // is empty.
        QTest::newRow("neither") << false << false << "/dev/ttyS0" << 9600 << QStringList();
    }

    void olderSettingsCarriedOver()
    {
        QFETCH(bool, older);
        QFETCH(bool, newer);
        QFETCH(QString, device);
        QFETCH(int, baud);
        QFETCH(QStringList, recent);
        Sandbox box;
        // A new Sandbox comes with a settings file of its own. It has to go, or the older file
        // would not be looked at in the first row.
        QVERIFY(QFile::remove(box.SettingsFile()));
        if (older) {
            // The settings object lives only in this block, so its values are on disk before the
            // program starts and reads them.
            auto settings = box.OlderSettings();
            settings->setValue(QStringLiteral("Settings/COM1"), QStringLiteral("/dev/ttyOLD"));
            settings->setValue(QStringLiteral("Settings/COM1Baud"), 115200);
            settings->setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/old/a.bin"));
            settings->setValue(QStringLiteral("Recent File List/File2"), QStringLiteral("/old/b.bin"));
        }
        if (newer) {
            auto settings = box.Settings();
            settings->setValue(QStringLiteral("Settings/COM1"), QStringLiteral("/dev/ttyNEW"));
            settings->setValue(QStringLiteral("Settings/COM1Baud"), 57600);
            settings->setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/new/c.bin"));
        }
        // COM1's device and rate outlive the app object. The guard clears them also when a check
        // fails and returns early, so the next row does not inherit them.
        const auto forget = qScopeGuard([] {
            SetPortDevice(QStringLiteral("COM1"), QString());
            SetPortBaudRate(QStringLiteral("COM1"), 0);
        });
        // The first pass carries the older values over. The second must find them in the new file,
        // because by then the older one names /dev/ttyLATER.
        for (int start = 0; start < 2; ++start) {
            auto app = StartApp({});
            QVERIFY(app->initResult);
            QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), device);
            QCOMPARE(SerialBaudRateForPortName(QStringLiteral("COM1")), baud);
            QCOMPARE(app->RecentFiles(), recent);
            app->ExitInstance();
            // For an empty list value(0) is an empty string, which matches the missing key in the
            // row with neither file.
            QCOMPARE(box.Settings()->value(QStringLiteral("Recent File List/File1")).toString(), recent.value(0));
            // Changed where nobody looks any more: the next start does not see it.
            if (older)
                box.OlderSettings()->setValue(QStringLiteral("Settings/COM1"), QStringLiteral("/dev/ttyLATER"));
        }
        QCOMPARE(QFile::exists(box.OlderSettingsFile()), older);
    }

    // --port puts a device behind COM1, for this start and the later ones.
    // --port puts a device behind COM1 and remembers it for later starts; a pseudo-terminal is
    // not remembered (its number goes to the next terminal), and an empty --port= forgets.
    void portOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The device behind COM1 during the start with the option, and in the next column the one
        // after a further start without arguments.
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("later");
        QTest::newRow("--port=DEVICE") << QStringList{"--port=$DEV"} << "$DEV" << "$DEV";
        QTest::newRow("--port DEVICE") << QStringList{"--port", "$DEV"} << "$DEV" << "$DEV";
        // $SAVED is the device the sandbox's settings named before the start, so the
        // pseudo-terminal must not have overwritten it.
        QTest::newRow("pseudo-terminal") << QStringList{"--port=/dev/pts/77"} << "/dev/pts/77" << "$SAVED";
        QTest::newRow("--port= forgets") << QStringList{"--port="} << "/dev/ttyS0" << "/dev/ttyS0";
    }

    void portOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, now);
        QFETCH(QString, later);
        Sandbox box;
        // The saved device is read here, before the start, because the option may change that very
        // setting.
        const QMap<QString, QString> names{{"$DEV", box.path(QStringLiteral("ttyTEST"))},
                                           {"$SAVED", box.Settings()->value(QStringLiteral("Settings/COM1")).toString()}};
        {
            auto app = StartApp(substituted(arguments, names));
            QVERIFY(app->initResult);
            QCOMPARE(app->Frame()->GetWindowText(), QStringLiteral("Untitled - kivrel"));  // the device is no document
            // The second argument is what value() gives for an unknown key. "$DEV" becomes the
            // sandbox path, while a literal such as "/dev/pts/77" comes back unchanged.
            QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), names.value(now, now));
        }
        // Drops the device held in memory. What the next start reports can then only come from the
        // settings.
        SetPortDevice(QStringLiteral("COM1"), QString());
        auto next = StartApp({});
        QVERIFY(next->initResult);
        QCOMPARE(SerialDeviceForPortName(QStringLiteral("COM1")), names.value(later, later));
    }

    // --zoom and --trigger set the view's from the start; refused, the program ends with 2 before
    // any window.
    void traceOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        // The level is the power of two of the zoom factor: 16 gives 4, 64 gives 6, 1/4 gives -2,
        // and 0 is the unscaled view.
        QTest::addColumn<int>("zoomLevel");
        QTest::addColumn<int>("mode");  // TriggerMode
        QTest::addColumn<int>("edge");  // TriggerEdge
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("position");
        const int off = int(TriggerMode::Off), rising = int(TriggerEdge::Rising);
        QTest::newRow("neither") << QStringList{} << true << 0 << off << rising << 0x80 << 50;
        QTest::newRow("--zoom=16") << QStringList{"--zoom=16"} << true << 4 << off << rising << 0x80 << 50;
        QTest::newRow("--zoom 1/4") << QStringList{"--zoom", "1/4"} << true << -2 << off << rising << 0x80 << 50;
        QTest::newRow("--trigger=normal,rising,0x80,50")
            << QStringList{"--trigger=normal,rising,0x80,50"} << true << 0 << int(TriggerMode::Normal) << rising << 0x80 << 50;
        // The level is read in decimal as well as in hexadecimal, the percent sign after the
        // position is optional, and the file after the options still opens.
        QTest::newRow("both, with a file") << QStringList{"--trigger", "single,either,200,10%", "--zoom=64", "$FILE"} << true << 6
                                           << int(TriggerMode::Single) << int(TriggerEdge::Either) << 200 << 10;
        // The refused rows: a factor that is no power of two, an option without its value, an
        // unknown edge, and 0x100, one above the largest byte. Their remaining columns are
        // fillers, as the test returns before it reads them.
        QTest::newRow("--zoom=3") << QStringList{"--zoom=3"} << false << 0 << off << rising << 0x80 << 50;
        QTest::newRow("--zoom last") << QStringList{"--zoom"} << false << 0 << off << rising << 0x80 << 50;
        QTest::newRow("--trigger=normal,up,0x80") << QStringList{"--trigger=normal,up,0x80"} << false << 0 << off << rising << 0x80 << 50;
        QTest::newRow("--trigger level 0x100") << QStringList{"--trigger=auto,rising,0x100"} << false << 0 << off << rising << 0x80 << 50;
    }

    void traceOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, zoomLevel);
        QFETCH(int, mode);
        QFETCH(int, edge);
        QFETCH(int, level);
        QFETCH(int, position);
        Sandbox box;
        const QString file = box.WriteCapture(QStringLiteral("capture.bin"), QByteArray("\x01\x02\x03", 3));
        auto app = StartApp(substituted(arguments, {{"$FILE", file}}));
        QCOMPARE(bool(app->initResult), started);
        if (!started) {
            // A refused option ends with 2, apart from the 1 of a file that was not found.
            QCOMPARE(app->m_nExitCodeOnInitFailure, 2);
            QVERIFY(!app->m_pMainWnd);
            return;
        }
        auto* view = dynamic_cast<CKivrelView*>(app->Frame()->GetActiveView());
        QVERIFY(view);
        QCOMPARE(view->GetZoom().level, zoomLevel);
        // The outer parentheses are needed: the macro would otherwise split its argument at the
        // commas inside the braces.
        QCOMPARE(view->Trigger(), (TriggerSettings{TriggerMode(mode), TriggerEdge(edge), double(level), position}));
    }

    // --framing and --flow set COM1's framing for this start and the later ones; an empty value
    // goes back to 8N1 without flow control, and one option leaves the other's part as kept.
    void framingOption_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // Both results are written as the framing, a blank and the name of the flow control, as
        // the lambda in the test puts them together.
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("later");
        QTest::newRow("nothing given") << QStringList{} << QStringList{} << "8N1 none" << "8N1 none";
        // The values are taken in any case and come back in one spelling: "7e1" as "7E1", "RTSCTS"
        // as "rtscts".
        QTest::newRow("both kept") << QStringList{"--framing=7e1", "--flow=RTSCTS"} << QStringList{} << "7E1 rtscts" << "7E1 rtscts";
        QTest::newRow("flow alone changed") << QStringList{"--framing=8O2"} << QStringList{"--flow", "xonxoff"} << "8O2 xonxoff" << "8O2 xonxoff";
        // The empty value resets only its own half. The 5S1 of the first start becomes 8N1, while
        // rtscts stays.
        QTest::newRow("--framing= forgets") << QStringList{"--framing=5S1", "--flow=rtscts"} << QStringList{"--framing="} << "8N1 rtscts" << "8N1 rtscts";
        QTest::newRow("--flow= forgets") << QStringList{"--flow=rtscts"} << QStringList{"--flow="} << "8N1 none" << "8N1 none";
    }

    void framingOption()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, now);
        QFETCH(QString, later);
        Sandbox box;
        // Asks for COM1's framing anew at each call, so the same lambda serves before and after
        // the reset.
        const auto framing = [] {
            const platform::SerialFraming in = SerialFramingForPortName(QStringLiteral("COM1"));
            return FramingText(in) + QLatin1Char(' ') + FlowName(in.flow);
        };
        // The two starts follow each other without a call to ExitInstance in between, so a value
        // given to the first has to be kept without it.
        QVERIFY(StartApp(first)->initResult);
        QVERIFY(StartApp(second)->initResult);
        QCOMPARE(framing(), now);
        // Clears the framing in memory, so that the third start, which has no arguments, must take
        // it from the settings.
        SetPortFraming(QStringLiteral("COM1"), {});
        QVERIFY(StartApp({})->initResult);
        QCOMPARE(framing(), later);
        // Leaves COM1 at its default for the tests that follow.
        SetPortFraming(QStringLiteral("COM1"), {});
    }

    // --format and --channels set how COM1's bytes are taken for this start and the later ones;
    // channels count only for binary samples, and one option leaves the other's part as kept.
    void formatOption_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("later");
        QTest::newRow("nothing given") << QStringList{} << QStringList{} << "bytes 1";
        QTest::newRow("text kept") << QStringList{"--format=text"} << QStringList{} << "text 1";
        // The 4 is accepted but has no effect: text reads back with one channel.
        QTest::newRow("channels for text do not count") << QStringList{"--format", "TEXT", "--channels=4"} << QStringList{} << "text 1";
        // The second start names no format, so i16le stays from the first and only the 2 becomes a
        // 3.
        QTest::newRow("channels alone changed") << QStringList{"--format=i16le", "--channels=2"} << QStringList{"--channels=3"} << "i16le 3";
        // The 8 channels belonged to f32le. Bytes are not binary samples in this sense, so the
        // count reads back as 1.
        QTest::newRow("back to bytes") << QStringList{"--format=f32le", "--channels=8"} << QStringList{"--format=bytes"} << "bytes 1";
    }

    void formatOption()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, later);
        Sandbox box;
        const auto format = [] {
            const SampleFormatSettings in = SampleFormatForPortName(QStringLiteral("COM1"));
            return SampleFormatName(in.format) + QLatin1Char(' ') + QString::number(in.channels);
        };
        QVERIFY(StartApp(first)->initResult);
        QVERIFY(StartApp(second)->initResult);
        // As with the framing, the value in memory is cleared so that the last start shows what
        // was really kept.
        SetPortSampleFormat(QStringLiteral("COM1"), {});
        QVERIFY(StartApp({})->initResult);
        QCOMPARE(format(), later);
        SetPortSampleFormat(QStringLiteral("COM1"), {});
    }

    // A shell open request reaches the running program through its channel and loads the file;
    // with nobody listening, handing a file over fails at once.
    void shellOpenRequest()
    {
        Sandbox box;
        const QString file = box.WriteCapture(QStringLiteral("capture.bin"), QByteArray("\x07\x08", 2));
        auto app = StartApp({});
        QVERIFY(app->initResult);

        QLocalSocket request;
        // The channel's name is made from the program's name and the settings file. With the
        // sandbox's file the request reaches the program under test and not one the user has
        // running.
        request.connectToServer(platform::shellOpenChannelName(QStringLiteral("kivrel"), box.SettingsFile()));
        QVERIFY(request.waitForConnected(2000));
        // A request is one line. Percent-encoding turns a newline within a name into %0A, so the
        // first real newline ends the request.
        request.write(file.toUtf8().toPercentEncoding() + '\n');
        // The program answers from the event loop of this same process. QTRY_VERIFY keeps that
        // loop running while it waits, where a blocking read would hold up the answer.
        QTRY_VERIFY(request.canReadLine());
        QCOMPARE(request.readLine(), QByteArray("ok\n"));
        // The "ok" may come before the file is loaded, so the title is waited for as well.
        QTRY_COMPARE(app->Frame()->GetWindowText(), QStringLiteral("capture.bin - kivrel"));
        QCOMPARE(g_samples[1], 0x08);

        // Another settings path gives another channel name, on which nobody listens, so forward
        // must return false.
        QVERIFY(!platform::ShellOpenChannel::forward(platform::shellOpenChannelName(QStringLiteral("kivrel"), box.path(QStringLiteral("elsewhere.conf"))), file, 500));
    }

    // Dropped files load one after the other: the last is the document, and a shorter later
    // file leaves the tail of the earlier one in the store. A name that is not UTF-8 comes as
    // percent-encoded bytes, as file managers send it, and opens as on the command line.
    void droppedFiles_data()
    {
        QTest::addColumn<bool>("asEvent");
        QTest::addColumn<bool>("missingFirst");
        QTest::addColumn<QByteArray>("shorterName");
        QTest::addColumn<QString>("shorterTitle");
        const QByteArray plain("shorter.bin");
        QTest::newRow("frame call") << false << false << plain << QStringLiteral("shorter.bin");
        QTest::newRow("drop event") << true << false << plain << QStringLiteral("shorter.bin");
        QTest::newRow("drop event, a missing file first") << true << true << plain << QStringLiteral("shorter.bin");
        // The byte 0xE9 alone is not valid UTF-8. The title shows U+FFFD in its place, yet the
        // file must still be found by its real name.
        QTest::newRow("drop event, a name that is not UTF-8") << true << false << QByteArray("caf\xe9.bin") << QStringLiteral("caf\uFFFD.bin");
        // The blank and the "#" test the URL's encoding: a bare "#" would begin the fragment and
        // cut the name short.
        QTest::newRow("drop event, a UTF-8 name") << true << false << QByteArray("caf\xc3\xa9 #1.bin") << QStringLiteral("caf\u00e9 #1.bin");
    }

    void droppedFiles()
    {
        QFETCH(bool, asEvent);
        QFETCH(bool, missingFirst);
        QFETCH(QByteArray, shorterName);
        QFETCH(QString, shorterTitle);
        Sandbox box;
        const QString longer = box.WriteCapture(QStringLiteral("longer.bin"), QByteArray(600, '\xA1'));
        // Written by its bytes: Qt's file classes cannot make a name that is not UTF-8.
        const QByteArray shorterBytes = QFile::encodeName(box.path(QString())) + '/' + shorterName;
        const int fd = ::open(shorterBytes.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        // The first 400 bytes stand in the header's place, the 100 after them are the samples.
        // Different values tell the two apart in the store.
        const QByteArray content = QByteArray(400, 'H') + QByteArray(100, '\xB2');
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
        // Removes the file by the same bytes it was made with, also when a check below fails.
        const auto removeShorter = qScopeGuard([&] { ::unlink(shorterBytes.constData()); });
        // The text form of the name as the program handles it. It is what the document's path and
        // the recent list are compared with.
        const QString shorter = platform::decodeFileName(shorterBytes);
        const QString missing = box.path(QStringLiteral("missing.bin"));
        auto app = StartApp({});
        QVERIFY(app->initResult);
        CMainFrame* frame = app->Frame();
        const QStringList files = missingFirst ? QStringList{missing, shorter} : QStringList{longer, shorter};

        if (asEvent) {
            QMainWindow* window = frame->GetMainWindow();
            QVERIFY(window->acceptDrops());
            QMimeData mime;
            QList<QUrl> urls;
            // The name goes back to its bytes before it is percent-encoded, so 0xE9 becomes %E9
            // and "#" becomes %23. The slash is left alone to keep the path's parts apart.
            for (const QString& f : files)
                urls << QUrl::fromEncoded("file://" + platform::encodeFileName(f).toPercentEncoding("/"));
            mime.setUrls(urls);
            // A window gets a drop only after it has accepted the drag's entry, so both events are
            // sent in that order. They hold just a pointer to mime, which therefore has to live
            // until the drop is delivered.
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &drop);
        } else {
            frame->OnDropFiles(files);
        }

        // Waits with the event loop running, since the files need not be loaded by the time the
        // call or the event returns.
        QTRY_COMPARE(frame->GetWindowText(), shorterTitle + QStringLiteral(" - kivrel"));
        QCOMPARE(frame->GetActiveDocument()->GetPathName(), shorter);
        // The 100 samples of the shorter file cover cells 0 to 99. Cells 100 to 399 still show its
        // header, which goes into the store before the samples.
        QCOMPARE(g_samples[0], 0xB2);
        QCOMPARE(g_samples[99], 0xB2);
        QCOMPARE(g_samples[100], 'H');
        QCOMPARE(g_samples[399], 'H');
        if (missingFirst) {
            QCOMPARE(app->messages, QStringList{missing + QStringLiteral(" was not found.")});
            // The missing file gets its message but no place in the recent list, and it does not
            // stop the file after it.
            QCOMPARE(app->RecentFiles(), QStringList{shorter});
            // No longer file came before, so the cell just behind the header's 400 bytes still has
            // the filler.
            QCOMPARE(g_samples[400], 0xEE);
        } else {
            QVERIFY(app->messages.isEmpty());
            // The newest file comes first, so the list stands in the reverse order of the drop.
            QCOMPARE(app->RecentFiles(), (QStringList{shorter, longer}));
            // Cells 400 to 599 are the tail of the 600 samples loaded first, which the shorter
            // file did not reach. Cell 600 was never written.
            QCOMPARE(g_samples[400], 0xA1);
            QCOMPARE(g_samples[599], 0xA1);
            QCOMPARE(g_samples[600], 0xEE);
        }
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
KIVREL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
