/*
 * Checks which message-map entry answers a command, both when a class's map chains to its base's
 * and when a command travels from view to document to frame to application. The handlers do
 * nothing but append a "who:id" entry to one shared log, so comparing the joined log shows who ran
 * and in what order. Chaining is tried on a bare target. The route needs real objects, so it
 * installs a resource set, has the application build document, frame and view from a template, and
 * then compares the greying of each command with what sending it does.
 */
#include <QtTest>

#include "TestMain.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/Resources.h"
#include "framework/WinApp.h"

namespace {

// Who ran what, in order: "view:1001", "app:1004", ...
QStringList g_log;

// Commands 1001.. are answered by these classes:
//   1001 view, document, frame, application    1005 nobody
//   1002 document, frame, application          1006 application; the view's state handler greys it
//   1003 frame, application                    1007 nobody; the frame's state handler enables it
//   1004 application                           1008 view; the application's state handler greys it
void disable(CCmdUI* ui) { ui->Enable(FALSE); }

}  // namespace

// Its entry for 1001 must stay silent in route(): the view has the same id and is asked first, so
// "document:1001" in the log means the order broke.
class RouteDoc : public CDocument {
    DECLARE_DYNCREATE(RouteDoc)
public:
    void On1001() { g_log << QStringLiteral("document:1001"); }
    void On1002() { g_log << QStringLiteral("document:1002"); }
    DECLARE_MESSAGE_MAP()
};
// The template in route() is given runtime classes, not objects, so document, frame and view must
// be creatable through them; the application is constructed directly and needs none of this.
IMPLEMENT_DYNCREATE(RouteDoc, CDocument)
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
    ON_COMMAND(1001, On1001)
    ON_COMMAND(1002, On1002)
END_MESSAGE_MAP()

class RouteView : public CView {
    DECLARE_DYNCREATE(RouteView)
public:
    void OnDraw(CDC*) override {}
    void On1001() { g_log << QStringLiteral("view:1001"); }
    void On1008() { g_log << QStringLiteral("view:1008"); }
    // The view has no command entry for 1006, so this greys a command whose handler sits in the
    // application, further along the route.
    void OnUpdate1006(CCmdUI* ui) { disable(ui); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteView, CView)
BEGIN_MESSAGE_MAP(RouteView, CView)
    ON_COMMAND(1001, On1001)
    ON_COMMAND(1008, On1008)
    ON_UPDATE_COMMAND_UI(1006, OnUpdate1006)
END_MESSAGE_MAP()

class RouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RouteFrame)
public:
    // The range overlaps the view's and document's entries on purpose: 1001 and 1002 are taken
    // earlier, which leaves 1003 to arrive here.
    void OnRange(UINT id) { g_log << QStringLiteral("frame:%1").arg(id); }
    // With no command entry behind it, 1007 becomes live yet runs nothing: sending it succeeds and
    // the log stays empty.
    void OnUpdate1007(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(RouteFrame, CFrameWnd)
    ON_COMMAND_RANGE(1001, 1003, OnRange)
    ON_UPDATE_COMMAND_UI(1007, OnUpdate1007)
END_MESSAGE_MAP()

class RouteApp : public CWinApp {
public:
    void OnRange(UINT id) { g_log << QStringLiteral("app:%1").arg(id); }
    void On1006() { g_log << QStringLiteral("app:1006"); }
    // The view handles 1008 but has no state entry for it, so the state query must travel past the
    // view to get here.
    void OnUpdate1008(CCmdUI* ui) { disable(ui); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
    ON_COMMAND_RANGE(1001, 1004, OnRange)
    ON_COMMAND(1006, On1006)
    ON_UPDATE_COMMAND_UI(1008, OnUpdate1008)
END_MESSAGE_MAP()

// Message-map chaining on its own: a base, and a derived class that overrides one entry.
class BaseTarget : public CCmdTarget {
public:
    void OnA() { g_log << QStringLiteral("base:A"); }
    void OnB() { g_log << QStringLiteral("base:B"); }
    void OnRange(UINT id) { g_log << QStringLiteral("base:%1").arg(id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BaseTarget, CCmdTarget)
    ON_COMMAND(1, OnA)
    ON_COMMAND(2, OnB)
    ON_COMMAND_RANGE(10, 20, OnRange)
END_MESSAGE_MAP()

class DerivedTarget : public BaseTarget {
public:
    // Not virtual: the derived map's own entry for 1 is what makes it win over the base's.
    void OnA() { g_log << QStringLiteral("derived:A"); }
    void OnDisable(CCmdUI* ui) { disable(ui); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DerivedTarget, BaseTarget)
    ON_COMMAND(1, OnA)
    ON_UPDATE_COMMAND_UI_RANGE(15, 16, OnDisable)
END_MESSAGE_MAP()

namespace {
const AfxResourceSet kResources = {7, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0};
}

class TestCommandRouting : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, so no row sees entries logged by an earlier one.
    void init() { g_log.clear(); }

    void chaining_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("ran");
        QTest::newRow("derived entry wins") << 1u << true << "derived:A";
        QTest::newRow("base entry found") << 2u << true << "base:B";
        QTest::newRow("base range, first") << 10u << true << "base:10";
        QTest::newRow("base range, last") << 20u << true << "base:20";
        // A state handler is no command handler: the base's range still runs it.
        QTest::newRow("state handler in range") << 15u << true << "base:15";
        QTest::newRow("outside every entry") << 21u << false << "";
        QTest::newRow("below every entry") << 0u << false << "";
    }

    void chaining()
    {
        QFETCH(uint, id);
        QFETCH(bool, handled);
        QFETCH(QString, ran);
        DerivedTarget target;
        // Asking must give the same answer as running. For 15 the derived state entry must not
        // count, and the base's range 10 to 20 answers.
        QCOMPARE(bool(target.OnCmdMsg(id, CmdCode::HasHandler)), handled);
        QVERIFY(g_log.isEmpty());  // asking runs nothing
        QCOMPARE(bool(target.OnCmdMsg(id, CmdCode::Command)), handled);
        QCOMPARE(g_log.join(QLatin1Char(',')), ran);
    }

    // 14 and 17 lie just outside the state range but inside the base's command range, so they also
    // show that a command entry does not answer a state query.
    void stateHandlerRange()
    {
        DerivedTarget target;
        for (UINT id : {14u, 15u, 16u, 17u}) {
            CCmdUI ui;
            // Starts enabled so that the handler's greying is visible: 15 ends disabled, 14 keeps
            // true.
            ui.m_bEnabled = true;
            const bool answered = target.OnCmdMsg(id, CmdCode::UpdateUI, &ui);
            QCOMPARE(answered, id == 15 || id == 16);
            QCOMPARE(ui.m_nID, answered ? id : 0u);
            QCOMPARE(ui.m_bEnabled, !answered);
        }
    }

    // View, document, frame, application: the first that answers runs the command; a state
    // handler anywhere on the route decides over the plain "live while answered" rule.
    void route_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("ran");
        QTest::newRow("view first") << 1001u << true << "view:1001";
        QTest::newRow("then document") << 1002u << true << "document:1002";
        QTest::newRow("then frame") << 1003u << true << "frame:1003";
        QTest::newRow("then application") << 1004u << true << "app:1004";
        QTest::newRow("nobody: greyed") << 1005u << false << "";
        QTest::newRow("state handler greys a handled command") << 1006u << false << "";
        QTest::newRow("state handler enables an unhandled command") << 1007u << true << "";
        QTest::newRow("state handler later on the route still decides") << 1008u << false << "";
    }

    void route()
    {
        QFETCH(uint, id);
        QFETCH(bool, enabled);
        QFETCH(QString, ran);
        AfxSetResources(&kResources);
        RouteApp app;
        app.AddDocTemplate(new CSingleDocTemplate(kResources.nID, RUNTIME_CLASS(RouteDoc), RUNTIME_CLASS(RouteFrame), RUNTIME_CLASS(RouteView)));
        app.OnFileNew();
        auto* frame = dynamic_cast<RouteFrame*>(app.m_pMainWnd);
        QVERIFY(frame);
        // Makes sure the test's own classes are on the route before anything is concluded from the
        // log.
        QVERIFY(dynamic_cast<RouteView*>(frame->GetActiveView()));
        QVERIFY(dynamic_cast<RouteDoc*>(frame->GetActiveDocument()));

        QAction* action = frame->GetCommandAction(id);
        frame->UpdateCommandUI();
        QCOMPARE(frame->IsCommandEnabled(id), enabled);
        QCOMPARE(action->isEnabled(), enabled);
        // A greyed command must be refused even though a handler exists: 1006 leaves the log
        // empty.
        QCOMPARE(bool(frame->SendCommand(id)), enabled);
        QCOMPARE(g_log.join(QLatin1Char(',')), ran);

        // Without automatic enabling every command without a state handler is live.
        frame->m_bAutoMenuEnable = FALSE;
        // 1005, which nobody handles, turns live here, while 1006 and 1008 stay greyed by their
        // state handlers.
        QCOMPARE(frame->IsCommandEnabled(id), !(id == 1006 || id == 1008));
        AfxSetResources(nullptr);
    }
};

KIVREL_TEST_MAIN(TestCommandRouting)
#include "tst_command_routing.moc"
