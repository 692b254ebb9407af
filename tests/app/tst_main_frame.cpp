/*
 * Tests the main window from the outside: its menus, shortcut keys, tool bar, status bar, and the
 * commands that run through them. A test starts a fresh program in a sandbox, drives it by key,
 * mouse, action or SendCommand, then reads back what the frame, the view and the application
 * object recorded. The fixture's message and prompt lists show whether a command bothered the
 * user, so a failed or refused command can be told from a silent one. Menu items, accelerators and
 * buttons are tied together by command id, which an action carries in its data. The
 * creation-failure test alone replaces the global resource set, and has to put it back before it
 * checks anything.
 */
#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <unistd.h>

#include "TestMain.h"
#include "AppFixture.h"
#include "acquisition/LineRecorder.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Strings.h"
#include "platform/LockKeys.h"
#include "res/KivrelResources.h"

namespace {

// The same program with an About handler in its application's map.
class AboutApp : public TestApp {
public:
    // Counting the calls, not just noting one, shows that a click or a sent command reaches the
    // handler exactly once.
    void OnAppAbout() { ++aboutCount; }
    int aboutCount = 0;
    DECLARE_MESSAGE_MAP()
};

// TestApp is named as the base map, so a command with no entry here is looked up there and the
// rest of the program behaves as usual.
BEGIN_MESSAGE_MAP(AboutApp, TestApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

// Each visible item of a menu as "text=command", a separator as "-".
QStringList itemsOf(QMenu* menu)
{
    // The label is kept raw, with its ampersand and its tab before the key: Exit with the id 57665
    // becomes "E&xit=57665".
    QStringList items;
    for (QAction* action : menu->actions()) {
        // A hidden action is left out entirely, so the list matches what a user would see in the
        // open menu.
        if (!action->isVisible())
            continue;
        items << (action->isSeparator() ? QStringLiteral("-") : QStringLiteral("%1=%2").arg(action->text()).arg(action->data().toUInt()));
    }
    return items;
}

QToolBar* toolBarOf(CMainFrame* frame) { return frame->m_toolBar.GetToolBarCtrl(); }

// Null when the command has no button on the bar, because widgetForAction finds no widget for it.
// Callers test for that before using the result.
QWidget* buttonOf(CMainFrame* frame, UINT id) { return toolBarOf(frame)->widgetForAction(frame->GetCommandAction(id)); }

// Counts the events of one type a widget receives while it lives.
struct EventCounter : QObject {
    // Qt drops an event filter when either object is destroyed, so a counter may go out of scope
    // before its widget.
    EventCounter(QWidget* widget, QEvent::Type type) : m_type(type) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a match and 0 otherwise. Returning false passes the event on,
        // so the widget still paints and lays itself out as it would without the counter.
        count += event->type() == m_type;
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

// Brings the window's geometry up to date at once, so heights can be compared right after a bar is
// shown or hidden, without waiting for the event loop.
void settleLayout(QWidget* window)
{
    // The null receiver means pending layout requests of all widgets are delivered, nested ones
    // included. Only then is the window's own layout activated, so that it works from current size
    // hints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->layout()->activate();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies rows to the one it
// is named after. The test body runs anew for each row, so rows share no program state unless it
// is global.
class TestMainFrame : public QObject {
    Q_OBJECT

private slots:
    void menus_data()
    {
        // The index is the menu's place on the menu bar, counted from 0 at the left, and also its
        // place in GetTopMenus.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        // An expected item holds the label, a tab, the key as shown to the user, and the command
        // id after the equals sign. The key here is only text; whether it works is tested by
        // accelerators and keys.
        QTest::newRow("File") << 0 << "&File"
                              << QStringList{"&New\tCtrl+N=57600", "&Open...\tCtrl+O=57601", "&Save\tCtrl+S=57603", "Save &As...=57604", "-",
                                             "Recent File=57616", "-", "E&xit=57665"};
        QTest::newRow("Edit") << 1 << "&Edit"
                              << QStringList{"&Undo\tCtrl+Z=57643", "-", "Cu&t\tCtrl+X=57635", "&Copy\tCtrl+C=57634", "&Paste\tCtrl+V=57637"};
        QTest::newRow("View") << 2 << "&View" << QStringList{"&Toolbar=59392", "&Status Bar=59393"};
        QTest::newRow("Line") << 3 << "&Line"
                              << QStringList{"&Choose Line...\tCtrl+L=32771", "&Disconnect\tCtrl+D=32775", "-", "&Record...\tCtrl+R=32773",
                                             "&Export Samples...\tCtrl+E=32774"};
        QTest::newRow("Trace") << 4 << "&Trace"
                               << QStringList{"&Freeze\tSpace=32772", "-", "Zoom &In\tCtrl++=32776", "Zoom &Out\tCtrl+-=32777",
                                              "&Actual Size\tCtrl+0=32778", "-", "&Trigger...\tCtrl+T=32779", "&Arm\tCtrl+Shift+T=32780",
                                              "&Measurements\tCtrl+M=32781", "-", "Sample &Rate...=32782",
                                              "&Vertical Range...=32783", "S&kip Byte\tCtrl+K=32784"};
        QTest::newRow("Help") << 5 << "&Help" << QStringList{"&About kivrel...=57664"};
    }

    void menus()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        auto [box, app, frame] = StartedApp();
        QCOMPARE(frame->GetTopMenus().size(), 6);
        QCOMPARE(frame->GetMainWindow()->menuBar()->actions().size(), 6);
        QMenu* menu = frame->GetTopMenus()[index];
        // Compares the action objects themselves, so the menu on the bar must be the very one the
        // frame hands out, not one with the same title.
        QCOMPARE(frame->GetMainWindow()->menuBar()->actions()[index], menu->menuAction());
        QCOMPARE(menu->title(), title);
        // Emitted by hand so that whatever is connected to the menu's opening runs without a
        // popup; the items are then read as a user would find them.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(itemsOf(menu), items);
    }

    // The thirteen original accelerators, the Line menu's four, the Trace menu's, and nothing else.
    void accelerators()
    {
        // One command may own several keys: Undo is listed for Ctrl+Z and again for Alt+Backspace.
        // The list holds 26 pairs, 13 + 4 + 9, and a key added to the program must be added here
        // too.
        const QList<QPair<QKeySequence, UINT>> expected{
            {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
            {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},       {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
            {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
            {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},      {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
            {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},  {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
            {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE}, {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
            {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
            {QKeySequence(Qt::CTRL | Qt::Key_L), 32771},              {QKeySequence(Qt::CTRL | Qt::Key_D), 32775},
            {QKeySequence(Qt::CTRL | Qt::Key_R), 32773},              {QKeySequence(Qt::CTRL | Qt::Key_E), 32774},
            {QKeySequence(Qt::Key_Space), 32772},
            // Zoom In on the plus and on "=" (never Ctrl+Shift+= too: the same press, ambiguous).
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), 32776},          {QKeySequence(Qt::CTRL | Qt::Key_Equal), 32776},
            {QKeySequence(Qt::CTRL | Qt::Key_Minus), 32777},
            {QKeySequence(Qt::CTRL | Qt::Key_0), 32778},             {QKeySequence(Qt::CTRL | Qt::Key_T), 32779},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), 32780}, {QKeySequence(Qt::CTRL | Qt::Key_M), 32781},
            {QKeySequence(Qt::CTRL | Qt::Key_K), 32784},
        };
        auto [box, app, frame] = StartedApp();
        QStringList actual;
        // The search goes through all descendants of the window, so it also finds commands that
        // have a key but no menu item, such as the two pane commands. Each key gives one entry
        // like "Ctrl+L=32771".
        for (QAction* action : app->Frame()->GetMainWindow()->findChildren<QAction*>())
            for (const QKeySequence& keys : action->shortcuts())
                actual << keys.toString() + QLatin1Char('=') + QString::number(action->data().toUInt());
        QStringList wanted;
        for (const auto& [keys, id] : expected)
            wanted << keys.toString() + QLatin1Char('=') + QString::number(id);
        // Both lists are sorted because the order of the actions does not matter. Duplicates
        // survive sorting, so a key bound twice makes the lists differ.
        actual.sort();
        wanted.sort();
        QCOMPARE(actual, wanted);
    }

    // A key reaches its command while the command is live, and does nothing while it is greyed.
    void keys_data()
    {
        // A modifier joined to a key already has this type; plain F6 is only a key and needs the
        // explicit conversion in its row.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("live");
        QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << uint(ID_FILE_NEW) << true;
        QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << uint(ID_FILE_OPEN) << true;
        QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << uint(ID_FILE_SAVE) << true;
        // From here on the rows are dead keys: in a freshly started program nothing answers the
        // edit and pane commands, so their actions are greyed.
        QTest::newRow("Ctrl+Z") << (Qt::CTRL | Qt::Key_Z) << uint(ID_EDIT_UNDO) << false;
        QTest::newRow("Ctrl+X") << (Qt::CTRL | Qt::Key_X) << uint(ID_EDIT_CUT) << false;
        QTest::newRow("Ctrl+C") << (Qt::CTRL | Qt::Key_C) << uint(ID_EDIT_COPY) << false;
        QTest::newRow("Ctrl+V") << (Qt::CTRL | Qt::Key_V) << uint(ID_EDIT_PASTE) << false;
        QTest::newRow("Alt+Backspace") << (Qt::ALT | Qt::Key_Backspace) << uint(ID_EDIT_UNDO) << false;
        QTest::newRow("Shift+Delete") << (Qt::SHIFT | Qt::Key_Delete) << uint(ID_EDIT_CUT) << false;
        QTest::newRow("Ctrl+Insert") << (Qt::CTRL | Qt::Key_Insert) << uint(ID_EDIT_COPY) << false;
        QTest::newRow("Shift+Insert") << (Qt::SHIFT | Qt::Key_Insert) << uint(ID_EDIT_PASTE) << false;
        QTest::newRow("F6") << QKeyCombination(Qt::Key_F6) << uint(ID_NEXT_PANE) << false;
        QTest::newRow("Shift+F6") << (Qt::SHIFT | Qt::Key_F6) << uint(ID_PREV_PANE) << false;
    }

    void keys()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(uint, id);
        QFETCH(bool, live);
        auto [box, app, frame] = StartedApp();
        // Shortcuts are matched only in an active window. Without this the live rows would fail
        // and the greyed ones would pass for the wrong reason.
        QVERIFY(activate(frame));
        // Watches the action, not the command's effect: a disabled action does not emit triggered,
        // so a greyed key must leave the spy at 0.
        QSignalSpy triggered(frame->GetCommandAction(id), &QAction::triggered);
        QTest::keyClick(frame->GetMainWindow(), keys.key(), keys.keyboardModifiers());
        QCOMPARE(triggered.size(), live ? 1 : 0);
        QCOMPARE(app->messages, QStringList());
        // Open and Save ask for a file (the test's dialog cancels); New asks nothing.
        QCOMPARE(app->prompts.size(), live && id != ID_FILE_NEW ? 1 : 0);
        // The title holds for all rows: New on an untitled document gives another untitled one,
        // and a cancelled dialog changes nothing.
        QCOMPARE(frame->GetWindowText(), QStringLiteral("Untitled - kivrel"));
    }

    // Live exactly when something on the route answers the command.
    void enabling_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("New") << uint(ID_FILE_NEW) << true;
        QTest::newRow("Open") << uint(ID_FILE_OPEN) << true;
        QTest::newRow("Save") << uint(ID_FILE_SAVE) << true;
        QTest::newRow("Save As") << uint(ID_FILE_SAVE_AS) << true;
        QTest::newRow("Exit") << uint(ID_APP_EXIT) << true;
        QTest::newRow("Toolbar") << uint(ID_VIEW_TOOLBAR) << true;
        QTest::newRow("Status Bar") << uint(ID_VIEW_STATUS_BAR) << true;
        QTest::newRow("Recent File, list empty") << uint(ID_FILE_MRU_FILE1) << false;
        QTest::newRow("Undo") << uint(ID_EDIT_UNDO) << false;
        QTest::newRow("Cut") << uint(ID_EDIT_CUT) << false;
        QTest::newRow("Copy") << uint(ID_EDIT_COPY) << false;
        QTest::newRow("Paste") << uint(ID_EDIT_PASTE) << false;
        // Nothing in the plain test program handles About. The same command turns live in
        // handlerMakesAboutLive, where the application has a handler.
        QTest::newRow("About") << uint(ID_APP_ABOUT) << false;
        QTest::newRow("Next Pane") << uint(ID_NEXT_PANE) << false;
        QTest::newRow("Previous Pane") << uint(ID_PREV_PANE) << false;
        QTest::newRow("Help") << uint(ID_HELP) << false;
        QTest::newRow("Freeze") << uint(ID_TRACE_FREEZE) << true;
        QTest::newRow("Record") << uint(ID_LINE_RECORD) << true;
        QTest::newRow("Export Samples") << uint(ID_LINE_EXPORT) << true;
        QTest::newRow("Zoom In") << uint(ID_TRACE_ZOOM_IN) << true;
        QTest::newRow("Zoom Out") << uint(ID_TRACE_ZOOM_OUT) << true;
        QTest::newRow("Actual Size") << uint(ID_TRACE_ACTUAL_SIZE) << true;
        QTest::newRow("Trigger") << uint(ID_TRACE_TRIGGER) << true;
        // Disabled because a new view starts with its trigger off; traceCommandsShowTheirState
        // goes through the other modes.
        QTest::newRow("Arm, trigger off") << uint(ID_TRACE_ARM) << false;
        QTest::newRow("Measurements") << uint(ID_TRACE_MEASUREMENTS) << true;
        QTest::newRow("Sample Rate") << uint(ID_TRACE_SAMPLE_RATE) << true;
        // Bytes have their fixed scale and no frames to align.
        QTest::newRow("Vertical Range, bytes") << uint(ID_TRACE_VERTICAL_RANGE) << false;
        QTest::newRow("Skip Byte, bytes") << uint(ID_TRACE_SKIP_BYTE) << false;
    }

    void enabling()
    {
        QFETCH(uint, id);
        QFETCH(bool, enabled);
        auto [box, app, frame] = StartedApp();
        // The premise of the greyed rows: with this flag set, a command that has no handler is
        // disabled.
        QCOMPARE(frame->m_bAutoMenuEnable, TRUE);
        // Asks the route directly, before anything has been refreshed. The action and the button
        // are checked after the update, so all three must agree.
        QCOMPARE(frame->IsCommandEnabled(id), enabled);
        QAction* action = frame->GetCommandAction(id);
        frame->UpdateCommandUI();
        QCOMPARE(action->isEnabled(), enabled);
        // Only some of the commands have a button; for the others buttonOf gives null and the
        // check is skipped.
        if (QWidget* button = buttonOf(frame, id))
            QCOMPARE(button->isEnabled(), enabled);
        // A disabled command must be refused even when it is sent past its greyed item, and
        // refused without a message.
        if (!enabled) {
            QCOMPARE(frame->SendCommand(id), FALSE);
            QVERIFY(app->messages.isEmpty());
        }
    }

    // Freeze is checked while on and said in the status bar, and New ends it; Record reads "Stop
    // Recording" while a recording runs, which the status bar shows, and stops it.
    void lineCommandsShowTheirState()
    {
        Sandbox box;
        auto app = StartApp({});
        CMainFrame* frame = app->Frame();
        // The frame hands out the general view type, while freezing and the status text belong to
        // this one. A null result would mean that another kind of view is active.
        auto* view = dynamic_cast<CKivrelView*>(frame->GetActiveView());
        QVERIFY(view);
        QAction* freeze = frame->GetCommandAction(ID_TRACE_FREEZE);
        QVERIFY(frame->SendCommand(ID_TRACE_FREEZE));
        QVERIFY(view->IsFrozen());
        // No UpdateCommandUI comes before this check, so sending the command must itself bring the
        // check mark up to date.
        QVERIFY(freeze->isCheckable() && freeze->isChecked());
        QVERIFY2(frame->GetMessageText().contains(QStringLiteral("Frozen")), qPrintable(frame->GetMessageText()));
        // New is sent while the trace is frozen. The view object stays the same, so the pointer
        // taken above remains usable and must now report the trace as running.
        QVERIFY(frame->SendCommand(ID_FILE_NEW));
        QVERIFY(!view->IsFrozen());
        QVERIFY(!freeze->isChecked());
        QVERIFY(!frame->GetMessageText().contains(QStringLiteral("Frozen")));

        QAction* record = frame->GetCommandAction(ID_LINE_RECORD);
        QCOMPARE(record->text(), QStringLiteral("&Record...\tCtrl+R"));
        // A reference to the recorder the program itself uses, so starting it here is seen by the
        // frame and the view.
        CLineRecorder& recorder = LineRecording();
        // Started directly on the recorder and not through the command, so the frame has not heard
        // of it. That is why the item's text and the message pane are each refreshed by hand
        // below.
        QVERIFY(recorder.Start(box.path(QStringLiteral("line.wav")), 960, 0));
        frame->UpdateCommandUI();
        QCOMPARE(record->text(), QStringLiteral("Stop &Recording\tCtrl+R"));
        view->ShowStatus();
        // The count is 0 because nothing has been recorded yet; only the file's name is shown,
        // without its folder.
        QVERIFY2(frame->GetMessageText().contains(QStringLiteral("Recording line.wav: 0 bytes")), qPrintable(frame->GetMessageText()));
        // The same command that starts a recording ends it when one is running. It also leaves the
        // shared recorder idle for the tests that follow.
        QVERIFY(frame->SendCommand(ID_LINE_RECORD));
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(record->text(), QStringLiteral("&Record...\tCtrl+R"));
        QVERIFY(!frame->GetMessageText().contains(QStringLiteral("Recording")));
    }

    // The Trace menu's keys from 8 samples a column: in and out one step, back to Actual Size.
    void traceKeys_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<int>("zoomLevel");
        QTest::newRow("Ctrl++") << QKeyCombination(Qt::CTRL | Qt::Key_Plus) << 2;
        // A key on the keypad arrives with an extra modifier that the accelerator list does not
        // mention; it must work all the same.
        QTest::newRow("Ctrl++ on the keypad") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus) << 2;
        QTest::newRow("Ctrl+=") << QKeyCombination(Qt::CTRL | Qt::Key_Equal) << 2;
        QTest::newRow("Ctrl+-") << QKeyCombination(Qt::CTRL | Qt::Key_Minus) << 4;
        QTest::newRow("Ctrl+- on the keypad") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus) << 4;
        // Goes from level 3 to 0 in one press, where the zoom keys move by one level.
        QTest::newRow("Ctrl+0") << QKeyCombination(Qt::CTRL | Qt::Key_0) << 0;
    }

    void traceKeys()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(int, zoomLevel);
        auto [box, app, frame] = StartedApp();
        auto* view = dynamic_cast<CKivrelView*>(frame->GetActiveView());
        QVERIFY(view);
        QVERIFY(activate(frame));
        // Level 3 has room on both sides and is not Actual Size, so each key has a visible effect:
        // in gives 2, out gives 4, Actual Size gives 0.
        view->SetZoom({3});
        QTest::keyClick(frame->GetMainWindow(), keys.key(), keys.keyboardModifiers());
        QCOMPARE(view->GetZoom().level, zoomLevel);
    }

    // Zoom In and Out grey at their ends; Arm is live only for a single trigger; Measurements
    // toggles with its check mark.
    void traceCommandsShowTheirState()
    {
        auto [box, app, frame] = StartedApp();
        auto* view = dynamic_cast<CKivrelView*>(frame->GetActiveView());
        QVERIFY(view);
        // Levels fall as the view zooms in, so IN_MOST is the lowest and OUT_MOST the highest.
        view->SetZoom({Zoom::IN_MOST});
        QVERIFY(!frame->IsCommandEnabled(ID_TRACE_ZOOM_IN));
        QVERIFY(frame->IsCommandEnabled(ID_TRACE_ZOOM_OUT));
        // One level short of the end, so a single Zoom In must be allowed and must land exactly on
        // IN_MOST.
        view->SetZoom({Zoom::IN_MOST + 1});
        QVERIFY(frame->IsCommandEnabled(ID_TRACE_ZOOM_IN));
        QVERIFY(frame->SendCommand(ID_TRACE_ZOOM_IN));
        QCOMPARE(view->GetZoom().level, Zoom::IN_MOST);
        view->SetZoom({Zoom::OUT_MOST});
        QVERIFY(frame->IsCommandEnabled(ID_TRACE_ZOOM_IN));
        QVERIFY(!frame->IsCommandEnabled(ID_TRACE_ZOOM_OUT));
        // Sent from the far end of the range, so it has to jump to Actual Size and not merely step
        // towards it.
        QVERIFY(frame->SendCommand(ID_TRACE_ACTUAL_SIZE));
        QVERIFY(view->GetZoom().IsActualSize());

        for (const TriggerMode mode : {TriggerMode::Off, TriggerMode::Auto, TriggerMode::Normal, TriggerMode::Single}) {
            // The edge, the level and the last value stay the same throughout, so only the mode
            // can change the answer for Arm.
            view->SetTrigger({mode, TriggerEdge::Rising, 0x80, 50});
            QCOMPARE(frame->IsCommandEnabled(ID_TRACE_ARM), mode == TriggerMode::Single);
        }

        QAction* measurements = frame->GetCommandAction(ID_TRACE_MEASUREMENTS);
        // The view starts without measurements, so the first command turns them on and the second
        // takes them away; the check mark has to follow both times.
        QVERIFY(frame->SendCommand(ID_TRACE_MEASUREMENTS));
        QVERIFY(view->MeasurementsShown());
        QVERIFY(measurements->isCheckable() && measurements->isChecked());
        QVERIFY(frame->SendCommand(ID_TRACE_MEASUREMENTS));
        QVERIFY(!view->MeasurementsShown());
        QVERIFY(!measurements->isChecked());
    }

    // An About handler anywhere on the route makes the item and the button live.
    void handlerMakesAboutLive()
    {
        auto [box, app, frame] = StartedApp<AboutApp>();
        QVERIFY(frame->IsCommandEnabled(ID_APP_ABOUT));
        // The route already answers yes, but the action and its button are read only after this
        // refresh.
        frame->UpdateCommandUI();
        QVERIFY(frame->GetCommandAction(ID_APP_ABOUT)->isEnabled());
        QWidget* button = buttonOf(frame, ID_APP_ABOUT);
        QVERIFY(button && button->isEnabled());
        // The click must bring the count to 1 and the sent command to 2, which shows that both
        // ways end in the same handler and neither calls it twice.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(app->aboutCount, 1);
        QVERIFY(frame->SendCommand(ID_APP_ABOUT));
        QCOMPARE(app->aboutCount, 2);
    }

    // New, Open, Save, a separator and About, docked at the top.
    void toolBar()
    {
        auto [box, app, frame] = StartedApp();
        QToolBar* bar = toolBarOf(frame);
        QVERIFY(bar && bar->isVisible());
        // Compares addresses: the bar found by its id has to be the frame's own member.
        QCOMPARE(frame->GetControlBar(AFX_IDW_TOOLBAR), &frame->m_toolBar);
        QCOMPARE(frame->GetMainWindow()->toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bar->isMovable());
        QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
        QCOMPARE(bar->iconSize(), QSize(16, 15));
        QStringList buttons;
        for (QAction* action : bar->actions()) {
            // Separators are handled first because they carry no icon and would fail the icon
            // check below.
            if (action->isSeparator()) {
                buttons << QStringLiteral("-");
                continue;
            }
            QVERIFY(!action->icon().isNull());
            buttons << QStringLiteral("%1=%2").arg(action->data().toUInt()).arg(action->toolTip());
        }
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(buttons, (QStringList{"57600=New", "57601=Open", "57603=Save", "-", "57664=About"}));
    }

    void statusBar()
    {
        auto [box, app, frame] = StartedApp();
        // QMainWindow makes an empty status bar when asked for one it does not have, so the widget
        // must be compared with the frame's own and not just tested for null.
        QCOMPARE(frame->GetMainWindow()->statusBar(), frame->m_statusBar.GetSafeWidget());
        QCOMPARE(frame->GetControlBar(AFX_IDW_STATUS_BAR), &frame->m_statusBar);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
        QCOMPARE(frame->m_statusBar.GetCount(), 4);
        // Pane 0 is the message pane; the indicators follow in panes 1 to 3, in the order
        // UpdateIndicators takes its arguments.
        const QList<UINT> ids{ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(frame->m_statusBar.GetItemID(i), ids[i]);
        // Offscreen the lock states cannot be read: the panes stay blank.
        platform::LockKeyState state;
        // Checks the premise first: if the lock keys could be read here, the panes might rightly
        // hold text and the loop below would prove nothing.
        QVERIFY(!platform::readLockKeys(&state));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(frame->m_statusBar.GetPaneText(i), QString());
    }

    // The message pane shows what it is given as text: markup from a server or a device name
    // cannot draw a picture over the window or fake a state.
    void messagePaneShowsText()
    {
        auto [box, app, frame] = StartedApp();
        const QString markup = QStringLiteral("<img src=x width=1900 height=900><h1>BIG</h1>");
        frame->SetMessageText(markup);
        QLabel* pane = frame->m_statusBar.GetPaneWidget(0);
        QVERIFY(pane);
        QCOMPARE(pane->text(), markup);
        // The text alone proves little, since a label returns its source even when it draws it as
        // markup. The height tells them apart: drawn as markup, the picture would ask for 900
        // pixels, while plain text stays below three lines.
        QVERIFY2(pane->sizeHint().height() < 3 * pane->fontMetrics().height(), qPrintable(QString::number(pane->sizeHint().height())));
    }

    // A new message repaints the message pane alone: the bar is not laid out again and the
    // indicator panes beside it are not repainted (a recording's count changes every second).
    void newMessageRepaintsItsPaneAlone()
    {
        auto [box, app, frame] = StartedApp();
        QWidget* bar = frame->m_statusBar.GetSafeWidget();
        // Waits for the first showing to finish, since a pane that is not yet visible would be
        // painted later and be counted as if the message had caused it.
        QTRY_VERIFY(bar->isVisible() && frame->m_statusBar.GetPaneWidget(1)->isVisible());
        // Empties the queue of start-up layout requests and paints before the counters are
        // attached, so that they begin from a window at rest.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EventCounter message(frame->m_statusBar.GetPaneWidget(0), QEvent::Paint);
        EventCounter indicator(frame->m_statusBar.GetPaneWidget(1), QEvent::Paint);
        EventCounter layout(bar, QEvent::LayoutRequest);
        // Much longer than "Ready", so a pane sized by its text would ask the bar for a new
        // layout.
        frame->SetMessageText(QStringLiteral("Recording line.wav: 12.3 kB"));
        QTRY_VERIFY(message.count > 0);
        // The message pane's paint has arrived by now; one more pass lets any stray event for the
        // bar or the indicator come in before zero is demanded.
        QCoreApplication::processEvents();
        QCOMPARE(indicator.count, 0);
        QCOMPARE(layout.count, 0);
    }

    void lockIndicators_data()
    {
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("scroll");
        // The expected texts stand in pane order, caps, num and scroll; an indicator that is off
        // is an empty string.
        QTest::addColumn<QStringList>("panes");
        QTest::newRow("all off") << false << false << false << QStringList{"", "", ""};
        QTest::newRow("caps") << true << false << false << QStringList{"CAP", "", ""};
        QTest::newRow("num and scroll") << false << true << true << QStringList{"", "NUM", "SCRL"};
        QTest::newRow("all on") << true << true << true << QStringList{"CAP", "NUM", "SCRL"};
    }

    void lockIndicators()
    {
        QFETCH(bool, caps);
        QFETCH(bool, num);
        QFETCH(bool, scroll);
        QFETCH(QStringList, panes);
        auto [box, app, frame] = StartedApp();
        CStatusBar& bar = app->Frame()->m_statusBar;
        // Lights all three first. The panes start out blank here, so without this the "all off"
        // row would pass even if nothing were ever cleared.
        bar.UpdateIndicators(true, true, true);
        bar.UpdateIndicators(caps, num, scroll);
        QCOMPARE((QStringList{bar.GetPaneText(1), bar.GetPaneText(2), bar.GetPaneText(3)}), panes);
        // The indicators must leave the message pane alone.
        QCOMPARE(bar.GetPaneText(0), QStringLiteral("Ready"));
    }

    // Highlighting a menu item shows its prompt; closing the menu brings "Ready" back.
    void menuPrompt()
    {
        auto [box, app, frame] = StartedApp();
        QMainWindow* window = frame->GetMainWindow();
        QVERIFY(activate(frame));
        QMenu* file = frame->GetTopMenus()[0];
        window->menuBar()->setActiveAction(file->menuAction());
        QTRY_VERIFY(file->isVisible());
        // Making the item active is what highlighting it with the pointer or the arrow keys does,
        // so the prompt must be there as soon as the call returns.
        file->setActiveAction(frame->GetCommandAction(ID_FILE_SAVE_AS));
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Save the active document with a new name"));
        file->close();
        // Polled, unlike the prompt above, because the text may come back only after the event
        // loop has run.
        QTRY_COMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
    }

    // F10 opens the File menu, as on the desktops; Escape closes it again.
    void f10OpensMenuBar()
    {
        auto [box, app, frame] = StartedApp();
        QMainWindow* window = frame->GetMainWindow();
        QVERIFY(activate(frame));
        QMenu* file = frame->GetTopMenus()[0];
        QTest::keyClick(window, Qt::Key_F10);
        QTRY_VERIFY(file->isVisible());
        // Being visible is not enough: the menu must be the active popup, and the menu bar must
        // mark File as the current item, for the arrow keys to go on from there.
        QCOMPARE(QApplication::activePopupWidget(), file);
        QCOMPARE(window->menuBar()->activeAction(), file->menuAction());
        // Sent to the menu and not to the window, as an open popup is what receives the keyboard.
        QTest::keyClick(file, Qt::Key_Escape);
        QTRY_VERIFY(!file->isVisible());
    }

    // Resting on the Open button: its tooltip, and its prompt until the pointer leaves.
    void toolButtonPrompt()
    {
        auto [box, app, frame] = StartedApp();
        QWidget* open = buttonOf(frame, ID_FILE_OPEN);
        QVERIFY(open);
        QCOMPARE(open->toolTip(), QStringLiteral("Open"));
        // The event wants the same point three times, relative to the button, to the window and to
        // the screen. It is sent directly, so the test does not depend on a real pointer.
        QEnterEvent enter(QPointF(4, 4), open->mapTo(frame->GetMainWindow(), QPointF(4, 4)), open->mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(open, &enter);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Open an existing document"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(open, &leave);
        QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
    }

    // View > Toolbar and View > Status Bar: the bar goes and comes back, the check mark with it,
    // and the view takes the bar's room.
    void barToggles_data()
    {
        // Each id serves twice: as the menu command and as the id under which the frame finds the
        // bar it toggles.
        QTest::addColumn<uint>("id");
        QTest::newRow("Toolbar") << uint(ID_VIEW_TOOLBAR);
        QTest::newRow("Status Bar") << uint(ID_VIEW_STATUS_BAR);
    }

    void barToggles()
    {
        QFETCH(uint, id);
        auto [box, app, frame] = StartedApp();
        QMainWindow* window = frame->GetMainWindow();
        // Until the window is exposed its widgets may not have their final sizes, and the height
        // taken below would be no use for comparison.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWidget* bar = frame->GetControlBar(id)->GetSafeWidget();
        QWidget* view = window->centralWidget();
        QAction* item = frame->GetCommandAction(id);
        settleLayout(window);
        // Taken after the layout has settled; this is the height the view must return to, pixel
        // for pixel, once the bar is back.
        const int shownHeight = view->height();
        QVERIFY(bar->isVisible());
        QVERIFY(item->isCheckable() && item->isChecked());

        // Triggering a checkable action flips its mark by itself, so the mark alone does not show
        // that the command worked. The bar and the view's height are checked with it.
        item->trigger();
        settleLayout(window);
        QVERIFY(!bar->isVisible());
        QVERIFY(!item->isChecked());
        QVERIFY2(view->height() > shownHeight, qPrintable(QStringLiteral("%1 -> %2").arg(shownHeight).arg(view->height())));
        // Opening the View menu, number 2, refreshes its items. The mark must stay off then too,
        // which shows that it follows the bar's real state.
        Q_EMIT frame->GetTopMenus()[2]->aboutToShow();
        QVERIFY(!item->isChecked());

        item->trigger();
        settleLayout(window);
        QVERIFY(bar->isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(view->height(), shownHeight);
    }

    // A bar that cannot be made leaves no window, only the template's message.
    void creationFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no toolbar") << "toolbar";
        QTest::newRow("toolbar of another version") << "version";
        QTest::newRow("no indicator text") << "indicator";
    }

    void creationFailure()
    {
        QFETCH(QString, fault);
        Sandbox box;
        // Built by hand, without the start-up helper of the other tests, because here InitInstance
        // is expected to fail and its result is needed.
        TestApp app;
        // Copies only the set, whose pointers still lead to the program's own tables. Faults are
        // therefore put into the two vectors below, which must live until the real resources are
        // back.
        AfxResourceSet broken = KivrelResources();
        std::vector<std::uint16_t> toolbar(broken.toolbar, broken.toolbar + broken.toolbarWords);
        std::vector<AfxStringEntry> strings;
        for (int i = 0; i < broken.stringCount; ++i)
            if (broken.strings[i].nID != ID_INDICATOR_NUM)
                strings.push_back(broken.strings[i]);
        if (fault == QLatin1String("toolbar")) {
            broken.toolbar = nullptr;
            broken.toolbarWords = 0;
        } else if (fault == QLatin1String("version")) {
            // Changes the first word only and keeps the length, so the data is refused for its
            // version and not for being cut short.
            toolbar[0] = 2;
            broken.toolbar = toolbar.data();
        } else {
            broken.strings = strings.data();
            broken.stringCount = int(strings.size());
        }
        AfxSetResources(&broken);
        // The result is kept and not checked yet: a failing check returns from the test at once
        // and would leave the broken set installed.
        const BOOL started = app.InitInstance();
        // Has to come before the first check and before the local set goes out of scope, or later
        // tests would read resources that no longer exist.
        AfxSetResources(&KivrelResources());

        QCOMPARE(started, FALSE);
        QVERIFY(!app.m_pMainWnd);
        QCOMPARE(app.messages, QStringList{"Failed to create empty document."});
        // Lists hidden windows as well as visible ones, so a half-made main window that was never
        // shown is also found.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget* w) { return qobject_cast<QMainWindow*>(w) != nullptr; }));
    }

    // Save asks for a name exactly when the document has no file it can write to.
    void saveCommand_data()
    {
        QTest::addColumn<QString>("document");  // "" untitled, "file", "deleted", "read-only"
        QTest::addColumn<bool>("asks");
        // An untitled document has no path at all; the other rows do have one, and differ in
        // whether it can still be written.
        QTest::newRow("never saved") << "" << true;
        QTest::newRow("loaded file") << "file" << false;
        QTest::newRow("file deleted since") << "deleted" << true;
        QTest::newRow("read-only file") << "read-only" << true;
    }

    void saveCommand()
    {
        QFETCH(QString, document);
        QFETCH(bool, asks);
        // File permissions do not stop root, so the read-only row would find a writable file and
        // no prompt.
        if (document == QLatin1String("read-only") && geteuid() == 0)
            QSKIP("root may write to any file");
        Sandbox box;
        const QString file = box.WriteCapture(QStringLiteral("capture.bin"), "c");
        auto app = StartApp(document.isEmpty() ? QStringList() : QStringList{file});
        // Done after the program has loaded the file: the document still knows its path, and Save
        // has to notice that the file behind it has changed.
        if (document == QLatin1String("deleted"))
            QVERIFY(QFile::remove(file));
        if (document == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));

        // True means the command was handled, not that a file was written; it holds even when the
        // test's dialog cancels.
        QVERIFY(app->Frame()->SendCommand(ID_FILE_SAVE));
        QVERIFY(app->messages.isEmpty());
        QCOMPARE(app->prompts.size(), asks ? 1 : 0);
        if (asks) {
            // The count check above has made sure that there is a prompt to read; it returns from
            // the test when the list is empty.
            const TestApp::Prompt& prompt = app->prompts[0];
            QCOMPARE(prompt.open, false);
            QCOMPARE(AfxLoadString(prompt.titleId), QStringLiteral("Save As"));
            QCOMPARE(prompt.proposed, document.isEmpty() ? QStringLiteral("Untitled.bin wav") : file);
        } else {
            // Nothing was asked, so the capture must have been saved under its own name, with its
            // full 100400 bytes still there.
            QCOMPARE(QFileInfo(file).size(), 400 + 100000);
        }
    }

    // Exit closes the window at once: no question, no dialog.
    void exitAsksNothing()
    {
        auto [box, app, frame] = StartedApp();
        QMainWindow* window = app->Frame()->GetMainWindow();
        // Checked beforehand, or a window that never appeared would pass as one that was closed.
        QVERIFY(window->isVisible());
        QVERIFY(app->Frame()->SendCommand(ID_APP_EXIT));
        // No events are processed in between, so the window has to be gone by the time the command
        // returns.
        QVERIFY(!window->isVisible());
        QVERIFY(app->messages.isEmpty());
        QVERIFY(app->prompts.isEmpty());
    }
};

// The test class is declared in a source file and not in a header, so the code moc generates for
// it is included at the end, after the full class.
KIVREL_TEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
