/*
 * Gives a test class a private X display and runs it there. exec creates an XSession first, whose
 * constructor starts Xvfb, points DISPLAY at it and starts openbox; QApplication reads the
 * environment only when it is built, so it comes after. A start that fails throws nothing: it
 * leaves its reason in g_problem, which exec uses to pick the Qt platform and displayProblem hands
 * to the tests.
 */
#include "TestDisplay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ChildProcess.h"
#include "XvfbServer.h"

namespace e2e {

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Empty means the session came up; the constructor returns at its first failure, so this names the
// step that stopped it.
QString g_problem;
bool g_toolsMissing = false;

bool onPath(const char* program) { return !QStandardPaths::findExecutable(QString::fromUtf8(program)).isEmpty(); }

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string.
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[512];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Xvfb on a free display (it picks the number), then openbox.
class XSession {
public:
    XSession()
    {
        char dirTemplate[] = "/tmp/kivrel-e2e-XXXXXX";
        if (!mkdtemp(dirTemplate)) {
            g_problem = QStringLiteral("no temporary folder: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_dir = dirTemplate;
        if (!onPath("Xvfb") || !onPath("openbox") || !onPath("xdotool") || !onPath("xwininfo") || !onPath("xprop")) {
            g_toolsMissing = true;
            g_problem = QStringLiteral("Xvfb, openbox, xdotool, xwininfo or xprop is not installed (tools/install-deps.sh --tests)");
            return;
        }
        const std::string display = StartXvfb(m_xvfb, kScreenWidth, kScreenHeight, m_dir + "/xvfb.log");
        if (display.empty()) {
            g_problem = QStringLiteral("Xvfb did not start: %1").arg(QString::fromStdString(readFile(m_dir + "/xvfb.log")));
            return;
        }
        // openbox, xprop and the Qt application find the server through this variable, so it is
        // set before they start.
        setenv("DISPLAY", display.c_str(), 1);

        // openbox keeps its settings and our program its own away from the user's.
        const std::string config = m_dir + "/config";
        const std::string runtime = m_dir + "/runtime";
        mkdir(config.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ChildOptions wmOptions;
        wmOptions.logPath = m_dir + "/openbox.log";
        if (!m_wm.start({"openbox", "--sm-disable"}, wmOptions) || !waitForWindowManager()) {
            g_problem = QStringLiteral("openbox did not take over the display: %1").arg(QString::fromStdString(readFile(m_dir + "/openbox.log")));
            return;
        }
    }

    ~XSession()
    {
        // openbox is a client of Xvfb, so it goes first; the folder goes last, as both log into
        // it.
        m_wm.stop();
        m_xvfb.stop();
        if (!m_dir.empty())
            QDir(QString::fromStdString(m_dir)).removeRecursively();
    }

private:
    bool waitForWindowManager() const
    {
        // xprop prints a window id here only once a window manager has announced itself on the
        // root window. 500 tries with 20 ms pauses give it at least 10 seconds.
        const std::string command = "xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        for (int i = 0; i < 500; ++i) {
            std::string out;
            if (std::FILE* p = popen(command.c_str(), "r")) {
                char buf[256];
                while (std::fgets(buf, sizeof buf, p))
                    out += buf;
                pclose(p);
            }
            if (out.find("window id") != std::string::npos)
                return true;
            usleep(20'000);
        }
        return false;
    }

    std::string m_dir;
    ChildProcess m_xvfb;
    ChildProcess m_wm;
};

}  // namespace

QString displayProblem() { return g_problem; }

bool displayToolsMissing() { return g_toolsMissing; }

int exec(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest)
{
    // Locals are destroyed in reverse order: the test, then the application, then this session, so
    // the application disconnects before the server is stopped.
    XSession session;
    // Without a display the tests still start, to report why they cannot run.
    qputenv("QT_QPA_PLATFORM", g_problem.isEmpty() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}

}  // namespace e2e
