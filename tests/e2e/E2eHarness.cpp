/*
 * Brings up a private X server with a window manager, runs the program under test in it and checks
 * what it paints pixel by pixel. exec builds an XSession before the QApplication, because the
 * session sets the DISPLAY that Qt and the child processes inherit; a failure there lands in
 * g_problem, which initTestCase turns into a skip or a failed test. Kivrel runs the program in a
 * temporary home, and the window probes go through tool. For the picture, waitForView finds the
 * view on the screen, ringAfter predicts the samples, and waitForTrace compares screenshots with
 * them until they agree or time runs out.
 */
#include "E2eHarness.h"

#include "XvfbDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


namespace e2e {

// Runs in the child between fork and exec. The kernel then kills the child when its parent ends,
// so a crashed test run leaves no server behind; the setting survives the exec but is not
// inherited by the child's own children.
void dieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Empty means the display is up. The XSession constructor returns at its first failure, so this
// holds one cause.
QString g_problem;
// Tells missing tools, which skip the tests, from a display that failed to start, which fails
// them.
bool g_toolsMissing = false;

bool onPath(const char* program) { return !QStandardPaths::findExecutable(QString::fromUtf8(program)).isEmpty(); }

// Answers the child's pid, or -1 if fork failed, which stop ignores. A failed exec does not show
// here: the child exits with 127, and the constructor notices because no display number or window
// manager appears.
pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    dieWithParent();
    // If the parent died before prctl took effect, no signal would ever come; a changed parent pid
    // gives that case away.
    if (getppid() != parent)
        _exit(127);
    const int null = open("/dev/null", O_RDWR);
    const int log = logPath.empty() ? null : open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    // A log file that cannot be opened costs only the log: the output then goes to /dev/null.
    dup2(log < 0 ? null : log, 1);
    dup2(log < 0 ? null : log, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the closing null pointer; the other pointers lead into argv's strings, which
    // live until the exec.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit rather than exit, so the child does not flush stdio buffers or run exit handlers
    // copied from the parent.
    _exit(127);
}

// Allows 200 x 10 ms, about 2 s, for an orderly end before SIGKILL. waitpid collects the child, so
// no zombie stays, and pid becomes -1, so a second call does nothing.
void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string readFile(const std::string& path)
{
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

// Xvfb on a free display (it picks the number and tells it through -displayfd), then openbox.
class XSession {
public:
    // Failures return early instead of throwing, so the destructor still runs and clears away
    // whatever had been started by then.
    XSession()
    {
        char dirTemplate[] = "/tmp/kivrel-e2e-XXXXXX";
        // mkdtemp writes the chosen name into the array, which therefore cannot be a constant. On
        // failure m_dir stays empty and the destructor removes nothing.
        if (!mkdtemp(dirTemplate)) {
            g_problem = QStringLiteral("no temporary folder: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_dir = dirTemplate;
        if (!onPath("Xvfb") || !onPath("openbox") || !onPath("xdotool") || !onPath("xwininfo") || !onPath("xprop")) {
            g_toolsMissing = true;
            g_problem = QStringLiteral("Xvfb, openbox, xdotool, xwininfo or xprop is not installed (tools/install-deps.sh)");
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            g_problem = QStringLiteral("no pipe");
            return;
        }
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        // The descriptors from pipe stay open across the exec, which lets Xvfb write its display
        // number to fds[1].
        m_xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp", "-screen", "0", screen},
                       m_dir + "/xvfb.log");
        // While this copy of the write end is open, the read end would see no end of file if Xvfb
        // died without writing.
        close(fds[1]);
        m_display = ReadXvfbDisplay(fds[0], 15000);
        close(fds[0]);
        if (m_display.empty()) {
            g_problem = QStringLiteral("Xvfb did not start: %1").arg(QString::fromStdString(readFile(m_dir + "/xvfb.log")));
            return;
        }
        // Must precede starting openbox, the xprop calls and the QApplication, which all find the
        // server through this variable.
        setenv("DISPLAY", m_display.c_str(), 1);

        // openbox keeps its settings and our program its own away from the user's.
        const std::string config = m_dir + "/config";
        const std::string runtime = m_dir + "/runtime";
        mkdir(config.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        m_wm = spawn({"openbox", "--sm-disable"}, m_dir + "/openbox.log");
        if (!waitForWindowManager()) {
            g_problem = QStringLiteral("openbox did not take over the display: %1").arg(QString::fromStdString(readFile(m_dir + "/openbox.log")));
            return;
        }
    }

    ~XSession()
    {
        // The window manager ends while its server still runs, and the folder goes last because
        // both processes keep their logs in it.
        stop(m_wm);
        stop(m_xvfb);
        if (!m_dir.empty())
            QDir(QString::fromStdString(m_dir)).removeRecursively();
    }

private:
    // Polls up to 500 times with 20 ms between, so 10 s plus the time xprop takes. A window
    // manager that follows the EWMH standard sets this property on the root window, and xprop
    // prints "window id" once it is there.
    bool waitForWindowManager() const
    {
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
    std::string m_display;
    pid_t m_xvfb = -1;
    pid_t m_wm = -1;
};

// The mask drops the alpha byte, so only red, green and blue are compared.
bool isBackground(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == kBackground; }

// The longest run of grey in a row: its start and length.
std::pair<int, int> longestGreyRun(const QImage& image, int y)
{
    int bestStart = 0, best = 0, start = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (isBackground(image, x, y)) {
            if (run++ == 0)
                start = x;
            // Strictly greater, so the leftmost of equally long runs wins: grey at 0 to 3 and at 6
            // to 9 gives {0, 4}. A row without grey gives {0, 0}.
            if (run > best) {
                best = run;
                bestStart = start;
            }
        } else {
            run = 0;
        }
    }
    return {bestStart, best};
}

}  // namespace

QString displayProblem() { return g_problem; }

bool displayToolsMissing() { return g_toolsMissing; }

int exec(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest)
{
    // Declared first so that it is destroyed last: the QApplication closes its connection before
    // the X server ends.
    XSession session;
    // Without a display the tests still start, to report why they cannot run.
    qputenv("QT_QPA_PLATFORM", g_problem.isEmpty() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}

// A tool that cannot start gives an empty string; one that runs beyond 5 s is killed and what it
// had printed so far is returned. Callers see no error, only missing text.
QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setChildProcessModifier(dieWithParent);
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Asks done at least once, even with a timeout of 0. qWait keeps the event loop running between
// tries, so process and window events still arrive.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

Kivrel::Kivrel()
{
    QDir home(m_home.path());
    home.mkpath(QStringLiteral("config"));
    home.mkpath(QStringLiteral("data"));
    home.mkpath(QStringLiteral("runtime"));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Kivrel::~Kivrel() { stop(); }

void Kivrel::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // As a logout ends it, so it gives up the port's lock file; a kill would leave that behind.
    m_process->terminate();
    if (!m_process->waitForFinished(kEndWaitMs)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void Kivrel::start(const QStringList& arguments)
{
    // The old run's output moves to m_output before its QProcess is replaced. m_home stays as it
    // is, so the new run finds the earlier settings.
    if (m_process) {
        stop();
        m_output += QString::fromLocal8Bit(m_process->readAll());
    }
    m_process = std::make_unique<QProcess>();
    const QDir home(m_home.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // Inserted last, so a variable set by the test overrides the values above.
    env.insert(m_extraEnvironment);
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setChildProcessModifier(dieWithParent);
    m_process->start(QStringLiteral(KIVREL_PROGRAM), arguments);
    m_process->waitForStarted(5000);
}

// Needs an earlier start, since m_process is used without a check.
bool Kivrel::waitForExit(int timeoutMs)
{
    return waitFor([this] { return m_process->state() == QProcess::NotRunning; }, timeoutMs);
}

// peek leaves the text in the buffer, so repeated calls show it again and start can still collect
// it. It looks at no more than 1 << 20 = 1048576 bytes of the current run.
QString Kivrel::output() const { return m_output + (m_process ? QString::fromLocal8Bit(m_process->peek(1 << 20)) : QString()); }

QString Kivrel::settingsFile() const
{
    return QDir(m_home.path()).filePath(QStringLiteral("config/Local AppWizard-Generated Applications/kivrel.conf"));
}

// With --all a window must match both the pid and the title; xdotool would otherwise accept
// either. Without a running process the list is empty.
QStringList Kivrel::windows(const QString& titlePattern) const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return {};
    const QString out = tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(m_process->processId()), QStringLiteral("--name"), titlePattern});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Kivrel::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QStringList found;
    // found keeps the last answer after a timeout too, so none or several matches end as an empty
    // string.
    waitFor([&] { return (found = windows(titlePattern)).size() == 1; }, timeoutMs);
    return found.size() == 1 ? found.first() : QString();
}

void ProgramTest::initTestCase()
{
    // A skip or failure here keeps the test functions of the class from running.
    if (displayToolsMissing())
        QSKIP(qPrintable(displayProblem()));
    QVERIFY2(displayProblem().isEmpty(), qPrintable(displayProblem()));
}

void ProgramTest::init()
{
    m_pty = std::make_unique<PseudoTerminal>();
    if (!m_pty->isOpen())
        QSKIP("this machine offers no pseudo-terminals");
    m_kivrel = std::make_unique<Kivrel>();
}

void ProgramTest::cleanup()
{
    // The program ends first, so the terminal outlives the process.
    m_kivrel.reset();
    m_pty.reset();
}

QString windowName(const QString& window) { return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}); }

// A label that is not found reads as 0, so a window that is gone gives an empty rectangle, which
// waitForView tests for. The coordinates are the screen's and may be negative.
QRect windowGeometry(const QString& window)
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto number = [&](const char* label) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

bool isMaximized(const QString& window)
{
    const QString state = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) && state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// --sync waits until the window is active, so keys sent next reach it.
void activate(const QString& window) { tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}); }

// Names no window, so the keys go to whichever has the focus; call activate first.
void keys(const QStringList& keys) { tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys); }

// Window 0 stands for the whole screen, so area is in screen coordinates and anything lying over
// the window is in the picture too.
QImage grab(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> findView(const QImage& image)
{
    // The view's margins outside the frame line (10 rows at the top, 9 at the bottom) are grey
    // from edge to edge and are the widest grey rows in the window.
    QVector<std::pair<int, int>> runs(image.height());
    int widest = 0;
    for (int y = 0; y < image.height(); ++y) {
        runs[y] = longestGreyRun(image, y);
        widest = std::max(widest, runs[y].second);
    }
    if (widest < 100)
        return std::nullopt;
    // True if all these rows lie in the image and have the widest run at the same left edge.
    const auto margin = [&](int y, int rows, int left) {
        for (int r = y; r < y + rows; ++r)
            if (r < 0 || r >= image.height() || runs[r].second != widest || runs[r].first != left)
                return false;
        return true;
    };
    // In a view of 1024 x 678, counted from its corner, rows 0 to 9 are margin and row 10 is
    // frame; rows 669 to 677 are margin and row 668 = 678 - 10 is frame. The right frame line is
    // at x = 1024 - 10 = 1014.
    for (int top = 0; top + 10 < image.height(); ++top) {
        const int left = runs[top].first;
        if (runs[top].second != widest || !margin(top, 10, left) || (image.pixel(left + 10, top + 10) & 0xFFFFFF) != kFrame)
            continue;
        // bottom is one past the view's last row. Going upwards makes the lowest fitting margin
        // win.
        for (int bottom = image.height(); bottom - 10 > top + 10; --bottom) {
            if (!margin(bottom - 9, 9, left))
                continue;
            const QRect view(left, top, widest, bottom - top);
            if ((image.pixel(left + widest - 10, top + 10) & 0xFFFFFF) == kFrame && (image.pixel(left + 10, bottom - 10) & 0xFFFFFF) == kFrame)
                return view;
        }
    }
    return std::nullopt;
}

std::optional<QRect> waitForView(const QString& window, int timeoutMs)
{
    // The same place twice in a row: the window manager has done with the window.
    std::optional<QRect> last;
    std::optional<QRect> found;
    waitFor([&] {
        const QRect client = windowGeometry(window);
        std::optional<QRect> view = client.isEmpty() ? std::nullopt : findView(grab(client));
        // In screen coordinates a moved window counts as a change, and the result can go straight
        // to grab.
        if (view)
            view->translate(client.topLeft());
        const bool stable = view && last == view;
        last = view;
        if (stable)
            found = view;
        return stable;
    }, timeoutMs);
    if (!found)
        grab(windowGeometry(window)).save(QDir::current().filePath(QStringLiteral("e2e-no-view.png")));
    return found;
}

// Writes from index 0 and wraps: three samples and the bytes 1, 2, 3, 4 give 4, 2, 3 with
// writeIndex 1. The store must not be empty if bytes were received.
Trace ringAfter(QVector<unsigned char> store, const QByteArray& received)
{
    Trace trace{std::move(store), 0};
    for (const char byte : received) {
        trace.values[trace.writeIndex] = static_cast<unsigned char>(byte);
        trace.writeIndex = (trace.writeIndex + 1) % int(trace.values.size());
    }
    return trace;
}

namespace {

// The layout of the view sizes these tests meet, worked out by hand. The maximized window on the
// 1024 x 768 screen, below openbox's title bar, the menu, the toolbar and above the status bar,
// leaves a view of 1024 x 678:
//   row step  ((678 - 10) - (0 + 10)) x 80 / 100 / 16 = 52640 / 100 / 16 = 526 / 16 = 32
//   ring      ((1024 - 10) - (0 + 10)) x 90 / 100 - 60 = 90360 / 100 - 60 = 903 - 60 = 843
//   baseline  678 - 60 = 618, so sample v lies at 618 - v x 32 / 16 = 618 - 2v
struct WorkedLayout {
    QSize view;
    int ringLength;
    int rowStep;
    int baseline;
};
constexpr WorkedLayout kWorkedLayouts[] = {{QSize(1024, 678), 843, 32, 618}};

// Null for a size not in the table; ringLengthFor and sampleY then answer 0, and traceMismatch
// reports the size.
const WorkedLayout* workedLayout(const QSize& view)
{
    for (const WorkedLayout& layout : kWorkedLayouts)
        if (layout.view == view)
            return &layout;
    return nullptr;
}

}  // namespace

int ringLengthFor(const QSize& view)
{
    const WorkedLayout* layout = workedLayout(view);
    return layout ? layout->ringLength : 0;
}

int sampleY(const QSize& view, unsigned char value)
{
    const WorkedLayout* layout = workedLayout(view);
    // Rows count downwards, so larger values lie higher: 255 gives 618 - 255 x 32 / 16 = 108.
    return layout ? layout->baseline - int(value) * layout->rowStep / 16 : 0;
}

// Answers the first difference found, or an empty string if the picture fits. Sample i belongs to
// column 60 + i.
QString traceMismatch(const QImage& view, const Trace& trace)
{
    const QSize size = view.size();
    if (!workedLayout(size))
        return QStringLiteral("no worked layout figures for a view of %1 x %2: add them to the tests").arg(size.width()).arg(size.height());
    const int ring = ringLengthFor(size);
    if (int(trace.values.size()) != ring)
        return QStringLiteral("the ring holds %1 samples at %2x%3, the expectation %4").arg(ring).arg(size.width()).arg(size.height()).arg(trace.values.size());
    const auto red = [&](int x, int y) { return (view.pixel(x, y) & 0xFFFFFF) == kTrace; };
    const auto y = [&](int i) { return sampleY(size, trace.values[i]); };
    const auto value = [&](int i) { return int(trace.values[i]); };

    // Nothing red left of the first point or right of the last one (square ends reach one pixel).
    for (const int x : {0, 57, 60 + ring + 1, size.width() - 1})
        for (int r = 0; r < size.height(); ++r)
            if (red(x, r))
                return QStringLiteral("red at (%1, %2), outside the trace").arg(x).arg(r);

    // Starts at 2 because the checks below look back to sample i - 2.
    for (int i = 2; i < ring; ++i) {
        const int x = 60 + i;
        // Every point that starts or ends a stroke is red, and its column holds nothing beyond
        // the heights of the samples whose segments reach it (with the pen's half width).
        const bool alone = i == trace.writeIndex && i + 1 == ring;
        if (!alone && !red(x, y(i)))
            return QStringLiteral("sample %1 (0x%2) is not red at (%3, %4)").arg(i).arg(value(i), 2, 16, QLatin1Char('0')).arg(x).arg(y(i));
        // Values 10, 10, 20, 10, 10 around sample i lie at 598 and 578, so its column may be red
        // from 576 to 600.
        int top = y(i), bottom = y(i);
        for (int k = i - 2; k <= std::min(i + 2, ring - 1); ++k) {
            top = std::min(top, y(k));
            bottom = std::max(bottom, y(k));
        }
        for (int r = 0; r < size.height(); ++r)
            if (red(x, r) && (r < top - 2 || r > bottom + 2))
                return QStringLiteral("column of sample %1 is red at y %2, beyond the samples around it (y %3 to %4)").arg(i).arg(r).arg(top).arg(bottom);
        // From one sample to the next the trace climbs through every row in between, except at
        // the write position, where it breaks. A gap shows only between two level runs, since
        // the neighbouring climbs would cover it.
        const int from = y(i - 1), to = y(i);
        // One value step is 2 rows, so neighbours up to two steps apart leave too little between
        // them to judge.
        if (std::abs(from - to) <= 4)
            continue;
        const bool gap = i == trace.writeIndex;
        if (gap && (trace.values[i - 2] != trace.values[i - 1] || (i + 1 < ring && trace.values[i] != trace.values[i + 1])))
            continue;
        const int low = std::min(from, to), high = std::max(from, to);
        // Two rows at each end belong to the pen's width. Values 0 and 50 lie at 618 and 518, so
        // rows 520 to 616 are checked, and the climb may be in either column.
        for (int r = low + 2; r <= high - 2; ++r) {
            const bool joined = red(x - 1, r) || red(x, r);
            if (gap && joined)
                return QStringLiteral("the trace is joined across the write position %1 (red at y %2)").arg(i).arg(r);
            if (!gap && !joined)
                return QStringLiteral("the trace breaks between samples %1 and %2 (nothing red at y %3)").arg(i - 1).arg(i).arg(r);
        }
    }
    return {};
}

QString waitForTrace(const QRect& view, const Trace& trace, const QString& shotName, int timeoutMs)
{
    QString mismatch;
    QImage shot;
    // shot and mismatch come from the same try, so the saved picture shows the reported
    // difference.
    if (waitFor([&] { return (mismatch = traceMismatch(shot = grab(view), trace)).isEmpty(); }, timeoutMs))
        return {};
    shot.save(QDir::current().filePath(shotName + QStringLiteral(".png")));
    return mismatch;
}

}  // namespace e2e
