// Live figures of the real program on an X server of its own (Xvfb 1920 x 1080 with openbox):
// CPU share and peak memory while live at 960 bytes/s, byte-to-pixel latency and the time from
// start to the first painted frame. Prints a Markdown report on stdout, progress on stderr.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PseudoTerminal.h"
#include "XvfbDisplay.h"
#include "view/PlotLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// These three are compared with grabbed pixels for exact equality. A frame drawn in plain black,
// 0x000000, would not match kFrame, and findView() would then find no view.
constexpr unsigned kBackground = 0xA0A0A0;
constexpr unsigned kFrame = 0x000001;
constexpr unsigned kTrace = 0xFF0000;

// Defaults for a run. main() replaces them from the command line and keeps each at 1 or more, so
// every measurement has at least one second, trial or recorded start.
struct Options {
    int liveSeconds = 20;
    int latencyTrials = 200;
    int startRuns = 10;
};

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// std::exit runs no destructors of local objects, so children still running at this point are
// ended by the death signal that Child::start() sets up, not by Child::stop().
[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "kivrel-bench-live: %s\n", why.c_str());
    std::exit(1);
}

// A child process that dies with the benchmark, whatever ends it, and is stopped with the object.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts argv with extra environment entries; with captureStdout, its stdout comes to a pipe.
    void start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, bool captureStdout = false, int keepFd = -1)
    {
        int out[2] = {-1, -1};
        if (captureStdout && pipe(out) != 0)
            fail("no pipe");
        // Taken before the fork so that the child can compare it with its own parent afterwards.
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid < 0)
            fail("fork failed");
        if (m_pid == 0) {
            // The kernel kills this child when its parent ends. If the parent ended between fork
            // and prctl, that signal would never come; the parent id has changed by then, so the
            // check below catches this case.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(captureStdout ? out[1] : null, 1);
            dup2(null, 2);
            // Drops what was inherited, such as the X connection or a pseudo-terminal's
            // descriptors, which would otherwise stay open as long as the child lives. keepFd is
            // spared because Xvfb gets that descriptor's number on its command line.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != keepFd)
                    close(fd);
            // putenv keeps the pointer and makes no copy. That holds here because env lives in the
            // child's copy of memory until exec replaces it.
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            // Searches PATH for names without a slash and returns only on failure. The parent is
            // not told: it notices a missing program by a line, display or window that does not
            // come.
            execvp(args[0], args.data());
            _exit(127);
        }
        // The parent must give up its copy of the write end, or readLine() would never see end of
        // file after the child has ended.
        if (captureStdout) {
            close(out[1]);
            m_stdout = out[0];
        }
    }

    // The first line the child wrote, waiting up to timeoutMs for it.
    std::string readLine(int timeoutMs)
    {
        std::string line;
        pollfd pfd{m_stdout, POLLIN, 0};
        const auto start = Clock::now();
        // Polls in slices of 100 ms, so the deadline is checked even while the child is silent. A
        // line may arrive in several pieces of up to 64 bytes, which are joined until a newline
        // turns up.
        while (line.find('\n') == std::string::npos && msSince(start) < timeoutMs && poll(&pfd, 1, 100) >= 0) {
            if (!(pfd.revents & (POLLIN | POLLHUP)))
                continue;
            char c[64];
            const ssize_t n = read(m_stdout, c, sizeof c);
            if (n <= 0)
                break;
            line.append(c, size_t(n));
        }
        // Anything after the newline is dropped. On timeout or end of file there may be no
        // newline: the whole text so far is returned then, and it is empty if nothing came.
        return line.substr(0, line.find('\n'));
    }

    pid_t pid() const { return m_pid; }

    void stop()
    {
        if (m_pid > 0) {
            // Asks politely first and allows 3 s. After SIGKILL the wait may block, since the
            // process cannot refuse; waiting in both cases also reaps it, so no zombie is left.
            kill(m_pid, SIGTERM);
            const auto start = Clock::now();
            while (waitpid(m_pid, nullptr, WNOHANG) != m_pid) {
                if (msSince(start) > 3000) {
                    kill(m_pid, SIGKILL);
                    waitpid(m_pid, nullptr, 0);
                    break;
                }
                sleepMs(5);
            }
            // Marks the child as gone, so a second stop(), such as the destructor's after an
            // explicit call, does not signal a process id that may belong to someone else by then.
            m_pid = -1;
        }
        if (m_stdout >= 0)
            close(m_stdout);
        m_stdout = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
};

struct CpuSample {
    double cpuSeconds = 0;
    Clock::time_point at;
};

// Processor time used so far by all threads of the process, with the moment of reading. One sample
// says little; measureLive() takes two and divides the difference by the time between them.
CpuSample cpuOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CpuSample sample{0, Clock::now()};
    // The name in parentheses may itself hold spaces and closing parentheses, so the fields are
    // counted from the last one. An unreadable file has none, and the sample then keeps 0 seconds.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return sample;
    // Skips the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14)
            utime = std::stoull(field);
        if (index == 15)
            stime = std::stoull(field);
    }
    // The kernel counts in clock ticks: with 100 ticks a second, utime 150 and stime 50 make 2.0
    // s.
    sample.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    return sample;
}

// Looks up one line of the status file by its key, given without the colon, and returns the number
// in kB, or -1 if the process or the key is not there.
long statusKb(pid_t pid, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

double loadAverage()
{
    double load[1] = {0};
    getloadavg(load, 1);
    return load[0];
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    // Kivrel::start() relies on this to tell whether two successive pictures show the view at the
    // same place and size.
    bool operator==(const Rect&) const = default;
};

// The benchmark's own X server with a window manager, and the few questions it asks of it.
class XServer {
public:
    XServer()
    {
        char dir[] = "/tmp/kivrel-bench-XXXXXX";
        if (!mkdtemp(dir))
            fail("no temporary folder");
        m_dir = dir;
        int fds[2];
        if (pipe(fds) != 0)
            fail("no pipe");
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        // With -displayfd the server picks a free display number itself and writes it to the pipe
        // once it is ready. -noreset keeps it from starting afresh when its last client leaves, as
        // happens between runs.
        m_xvfb.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp", "-screen", "0", screen}, {}, false, fds[1]);
        // Xvfb now holds the only write end, so the pipe reaches end of file if it dies before
        // writing a number.
        close(fds[1]);
        m_name = ReadXvfbDisplay(fds[0], 15000);
        close(fds[0]);
        if (m_name.empty())
            fail("Xvfb did not start (is it installed? tools/install-deps.sh)");
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            fail("cannot connect to " + m_name);
        m_root = DefaultRootWindow(m_display);
        mkdir((m_dir + "/config").c_str(), 0700);
        mkdir((m_dir + "/data").c_str(), 0700);
        mkdir((m_dir + "/runtime").c_str(), 0700);
        m_wm.start({"openbox", "--sm-disable"}, environment());
        const auto start = Clock::now();
        // Programs started before openbox manages the screen would not be listed or maximized, so
        // its mark on the root window is awaited for up to 10 s.
        while (!windowProperty(m_root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW))
            if (msSince(start) > 10000)
                fail("openbox did not take over the display");
            else
                sleepMs(20);
    }

    ~XServer()
    {
        // Goes from client to server: the own connection first, then the window manager, then
        // Xvfb. Both stop() calls are explicit because members would otherwise be destroyed only
        // after this body, when the folder is already removed.
        if (m_display)
            XCloseDisplay(m_display);
        m_wm.stop();
        m_xvfb.stop();
        std::string command = "rm -rf '" + m_dir + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "kivrel-bench-live: could not remove %s\n", m_dir.c_str());
    }

    // Display, settings and data folders of the benchmark's own, for every child.
    std::vector<std::string> environment() const
    {
        return {"DISPLAY=" + m_name, "QT_QPA_PLATFORM=xcb", "HOME=" + m_dir, "XDG_CONFIG_HOME=" + m_dir + "/config",
                "XDG_DATA_HOME=" + m_dir + "/data", "XDG_RUNTIME_DIR=" + m_dir + "/runtime"};
    }

    pid_t serverPid() const { return m_xvfb.pid(); }

    // The managed, mapped window of that process whose title ends in " - kivrel".
    std::optional<Window> mainWindowOf(pid_t pid)
    {
        std::vector<unsigned long> clients = longs(m_root, "_NET_CLIENT_LIST", XA_WINDOW);
        for (const unsigned long w : clients) {
            // Matches the process id the client itself has put on its window; windows without one
            // are passed over.
            const std::vector<unsigned long> owner = longs(w, "_NET_WM_PID", XA_CARDINAL);
            if (owner.empty() || pid_t(owner[0]) != pid)
                continue;
            char* name = nullptr;
            if (!XFetchName(m_display, w, &name) || !name)
                continue;
            const std::string title = name;
            XFree(name);
            XWindowAttributes attributes{};
            // The ending is 9 characters long, so a title made of nothing else is refused:
            // something must stand before it. A window not yet viewable is refused too, and the
            // caller asks again later.
            if (title.size() > 9 && title.ends_with(" - kivrel") && XGetWindowAttributes(m_display, w, &attributes) && attributes.map_state == IsViewable)
                return Window(w);
        }
        return std::nullopt;
    }

    bool maximized(Window w)
    {
        const Atom vert = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        const Atom horz = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        const std::vector<unsigned long> state = longs(w, "_NET_WM_STATE", XA_ATOM);
        // Both directions must be set; a window maximized only in height does not count.
        return std::count(state.begin(), state.end(), vert) && std::count(state.begin(), state.end(), horz);
    }

    Rect geometry(Window w)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, w, &attributes))
            return {};
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, w, m_root, 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // The screen's pixels in the area, 0xRRGGBB each, row by row.
    std::vector<unsigned> grab(const Rect& r)
    {
        std::vector<unsigned> pixels;
        // Reads from the root window, so the result is what the screen shows there, including any
        // other window on top. The area must lie within the screen.
        XImage* image = XGetImage(m_display, m_root, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.resize(size_t(r.width) * size_t(r.height));
        for (int y = 0; y < r.height; ++y) {
            // Rows may be padded, so each one is found through bytes_per_line and not through the
            // width. The mask removes the unused top byte, which would spoil comparisons with the
            // colour constants.
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < r.width; ++x)
                pixels[size_t(y) * size_t(r.width) + size_t(x)] = image->bits_per_pixel == 32 ? (row[x] & 0xFFFFFF) : unsigned(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return pixels;
    }

    unsigned pixel(int x, int y)
    {
        const std::vector<unsigned> p = grab({x, y, 1, 1});
        // A failed grab gives 0, which is none of the three colours, so callers take it as not
        // painted yet.
        return p.empty() ? 0 : p[0];
    }

private:
    std::vector<unsigned long> longs(Window w, const char* property, Atom type)
    {
        std::vector<unsigned long> values;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads at most 4096 items of 32 bits. A missing property or one of another type leaves
        // the list empty.
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, property, False), 0, 4096, False, type, &actualType, &format, &count, &after, &data) == Success && data) {
            if (format == 32) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                values.assign(items, items + count);
            }
            XFree(data);
        }
        return values;
    }

    bool windowProperty(Window w, const char* property, Atom type) { return !longs(w, property, type).empty(); }

    std::string m_dir;
    std::string m_name;
    Child m_xvfb;
    Child m_wm;
    Display* m_display = nullptr;
    Window m_root = 0;
};

// The view's client area in a window's picture: the grey area whose frame line runs 10 pixels
// inside it; its margins outside the frame (10 rows at the top, 9 at the bottom) are the widest
// grey rows in the window.
std::optional<Rect> findView(const std::vector<unsigned>& pixels, int width, int height)
{
    if (pixels.empty())
        return std::nullopt;
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // For each row, the start and length of its longest unbroken grey run; of equally long runs
    // the leftmost stays.
    std::vector<std::pair<int, int>> runs(size_t(height), {0, 0});
    int widest = 0;
    for (int y = 0; y < height; ++y) {
        int start = 0, run = 0;
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == kBackground) {
                if (run++ == 0)
                    start = x;
                if (run > runs[size_t(y)].second)
                    runs[size_t(y)] = {start, run};
            } else {
                run = 0;
            }
        }
        widest = std::max(widest, runs[size_t(y)].second);
    }
    // Too little grey to be a view, as when the window has not been painted yet.
    if (widest < 100)
        return std::nullopt;
    // True if all the given rows have their longest run at the same left edge and at the full
    // width; rows outside the picture make it false.
    const auto margin = [&](int y, int rows, int left) {
        for (int r = y; r < y + rows; ++r)
            if (r < 0 || r >= height || runs[size_t(r)].second != widest || runs[size_t(r)].first != left)
                return false;
        return true;
    };
    // With top = 50 and a view 500 high, rows 50 to 59 are margin, the frame's upper line is row
    // 60, its lower line row 540, rows 541 to 549 are margin again and bottom is 550, one past the
    // end. Three corners of the frame are tested, so other grey areas do not pass by width alone.
    for (int top = 0; top + 10 < height; ++top) {
        const int left = runs[size_t(top)].first;
        if (!margin(top, 10, left) || at(left + 10, top + 10) != kFrame)
            continue;
        for (int bottom = height; bottom - 10 > top + 10; --bottom)
            if (margin(bottom - 9, 9, left) && at(left + widest - 10, top + 10) == kFrame && at(left + 10, bottom - 10) == kFrame)
                return Rect{left, top, widest, bottom - top};
    }
    return std::nullopt;
}

// One run of the program on the given device: waits for its maximized window and first picture.
struct Kivrel {
    Child process;
    Window window = 0;
    Rect view;

    bool start(XServer& screen, const std::string& device, int timeoutMs = 15000)
    {
        process.start({KIVREL_PROGRAM, "--port=" + device}, screen.environment());
        const auto start = Clock::now();
        std::optional<Rect> last;
        while (msSince(start) < timeoutMs) {
            // A window can be listed before it is maximized, and its view would still change size,
            // so it is not measured until both directions are set.
            if (const std::optional<Window> w = screen.mainWindowOf(process.pid()); w && screen.maximized(*w)) {
                window = *w;
                const Rect client = screen.geometry(window);
                std::optional<Rect> found = findView(screen.grab(client), client.width, client.height);
                if (found) {
                    // findView() counts from the window's corner; the stored view is in screen
                    // coordinates, which the pixel probes need.
                    found->x += client.x;
                    found->y += client.y;
                }
                // Accepts the view only when two looks in a row, at least 20 ms apart, agree. A
                // picture caught halfway through a resize or repaint gives another rectangle or
                // none, and the comparison starts over.
                if (found && last == found) {
                    view = *found;
                    return true;
                }
                last = found;
            }
            sleepMs(20);
        }
        return false;
    }
};

struct Stats {
    double median = 0, p95 = 0, min = 0, max = 0, mean = 0;
};

// Takes a copy because it sorts. An empty list gives all zeros.
Stats statsOf(std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const auto quantile = [&](double q) {
        // Nearest rank.
        const size_t rank = size_t(std::ceil(q * double(values.size())));
        return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
    };
    // With an even count the two middle values are averaged: of 4 values, indexes 1 and 2.
    s.median = values.size() % 2 ? values[values.size() / 2] : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    s.p95 = quantile(0.95);
    s.min = values.front();
    s.max = values.back();
    double sum = 0;
    for (const double v : values)
        sum += v;
    s.mean = sum / double(values.size());
    return s;
}

struct LiveFigures {
    std::string wave;
    double cpuShare = 0;   // of one core, kivrel
    double xvfbShare = 0;  // of one core, the X server (it receives each frame)
    long peakKb = 0;
    long rssKb = 0;
    Rect view;
};

LiveFigures measureLive(XServer& screen, const std::string& wave, int seconds)
{
    std::fprintf(stderr, "live, %s data, %d s...\n", wave.c_str(), seconds);
    // Declared before kivrel and therefore destroyed after it, so the data source outlives the
    // program that reads from it.
    Child demo;
    demo.start({KIVREL_DEMO_PROGRAM, "--wave=" + wave}, {}, true);
    const std::string device = demo.readLine(5000);
    if (device.empty())
        fail("kivrel-demo gave no pseudo-terminal");
    Kivrel kivrel;
    if (!kivrel.start(screen, device))
        fail("kivrel showed no maximized, painted window");
    sleepMs(2000);  // past start-up: the figures are for the steady state
    const CpuSample from = cpuOf(kivrel.process.pid());
    const CpuSample serverFrom = cpuOf(screen.serverPid());
    sleepMs(seconds * 1000.0);
    const CpuSample to = cpuOf(kivrel.process.pid());
    const CpuSample serverTo = cpuOf(screen.serverPid());
    LiveFigures figures;
    figures.wave = wave;
    // Both shares are divided by the time between the two kivrel samples. 0.6 s of processor time
    // over 20 s gives 0.03, which is 3 % of one core.
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    figures.cpuShare = (to.cpuSeconds - from.cpuSeconds) / wall;
    figures.xvfbShare = (serverTo.cpuSeconds - serverFrom.cpuSeconds) / wall;
    // Must be read while the process still runs: its entry under /proc goes away once it has been
    // stopped.
    figures.peakKb = statusKb(kivrel.process.pid(), "VmHWM");
    figures.rssKb = statusKb(kivrel.process.pid(), "VmRSS");
    figures.view = kivrel.view;
    return figures;
}

struct LatencyFigures {
    std::vector<double> ms;
    int timeouts = 0;
    int ringLength = 0;
};

// Each trial writes one byte and waits for its pixel: the newest point, at the write position,
// joined to its predecessor (the trace breaks only after it). Two levels take turns, so the
// pixel is not red before the write.
LatencyFigures measureLatency(XServer& screen, int trials)
{
    std::fprintf(stderr, "byte-to-pixel latency, %d trials...\n", trials);
    PseudoTerminal pty;
    if (!pty.isOpen())
        fail("no pseudo-terminal");
    Kivrel kivrel;
    if (!kivrel.start(screen, pty.slavePath()))
        fail("kivrel showed no maximized, painted window");
    // The layout is computed for a view at the origin with the size found on screen, so its
    // coordinates are relative to the view and need view.x and view.y added.
    const CRect client{0, 0, kivrel.view.width, kivrel.view.height};
    const PlotLayout layout = ComputePlotLayout(client);
    LatencyFigures figures;
    figures.ringLength = layout.ringLength;
    // Mirrors what has been sent, by write position, so the next trial knows the level of its
    // predecessor.
    std::vector<unsigned char> ring(size_t(layout.ringLength), 0);
    int writeIndex = 0;
    // A fixed seed gives the same row of pauses in each run; together with the fixed part, 20 to
    // 80 ms pass before a measured write.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> pause(0.0, 60.0);  // spreads the writes over the poll period
    constexpr unsigned char levels[2] = {0x40, 0xC0};
    for (int trial = 0; trial < trials; ++trial) {
        if (writeIndex == 0) {
            // A lone point at the left edge draws nothing: lay a first point to join to.
            const unsigned char first = levels[1];
            if (!pty.write(&first, 1))
                fail("write to the pseudo-terminal failed");
            ring[0] = first;
            writeIndex = 1;
            // Gives the unmeasured first point time to be taken in separately, before the measured
            // one follows.
            sleepMs(120);
        }
        sleepMs(20 + pause(random));
        // The other level than the newest sample's, so the new point climbs to a fresh pixel.
        unsigned char value = ring[size_t(writeIndex - 1)] == levels[0] ? levels[1] : levels[0];
        const int x = kivrel.view.x + 60 + writeIndex;
        const int y = kivrel.view.y + SampleY(layout, value);
        // If the pixel were red already, the wait below would end at once and report a latency
        // near zero.
        if (screen.pixel(x, y) == kTrace)
            fail("the pixel of the next sample is red before it arrives");
        const auto sent = Clock::now();
        if (!pty.write(&value, 1))
            fail("write to the pseudo-terminal failed");
        bool seen = false;
        // The resolution is one grab plus a 0.25 ms sleep. After 1 s without red the trial counts
        // as a timeout and is left out of the times, so it does not shift the median.
        while (msSince(sent) < 1000) {
            if (screen.pixel(x, y) == kTrace) {
                seen = true;
                break;
            }
            sleepMs(0.25);
        }
        if (seen)
            figures.ms.push_back(msSince(sent));
        else
            ++figures.timeouts;
        ring[size_t(writeIndex)] = value;
        writeIndex = (writeIndex + 1) % layout.ringLength;
    }
    return figures;
}

// From the start of the process until the view's grey shows in the middle of the screen.
std::vector<double> measureStart(XServer& screen, int runs)
{
    std::fprintf(stderr, "start to first paint, %d runs (and one unrecorded)...\n", runs);
    PseudoTerminal pty;
    if (!pty.isOpen())
        fail("no pseudo-terminal");
    // A strip one pixel high, x from 928 to 991 at y = 540. Half of it being grey is enough, so
    // lines drawn across the view do not hide the paint.
    const Rect probe{kScreenWidth / 2 - 32, kScreenHeight / 2, 64, 1};
    const auto painted = [&] {
        const std::vector<unsigned> p = screen.grab(probe);
        return std::count(p.begin(), p.end(), kBackground) >= 32;
    };
    std::vector<double> ms;
    for (int run = 0; run <= runs; ++run) {
        Child kivrel;
        // The clock starts before the fork, so process creation and program loading are part of
        // the figure.
        const auto start = Clock::now();
        kivrel.start({KIVREL_PROGRAM, "--port=" + pty.slavePath()}, screen.environment());
        while (!painted() && msSince(start) < 15000)
            sleepMs(0.5);
        const double took = msSince(start);
        if (!painted())
            fail("no painted view within 15 s");
        if (run > 0)  // the first start also loads the libraries from disk
            ms.push_back(took);
        kivrel.stop();
        const auto gone = Clock::now();
        // Waits until the old picture is gone; otherwise the next run would find the strip grey at
        // once and measure almost nothing.
        while (painted() && msSince(gone) < 5000)
            sleepMs(5);
        sleepMs(200);
    }
    return ms;
}

std::string firstLine(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    // Returns the text after the colon and one blank of the first line starting with the key, or
    // "?" where there is no such line, as on machines whose cpuinfo names no model.
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(line.find(':') + 2);
    return "?";
}

void usage()
{
    std::puts("usage: kivrel-bench-live [--seconds=N] [--trials=N] [--starts=N]\n"
              "Runs kivrel on an Xvfb screen of 1920 x 1080 with openbox and prints a Markdown report:\n"
              "CPU share and peak memory while live (N seconds each for sine and random data, default 20),\n"
              "byte-to-pixel latency (N trials, default 200) and start to first paint (N runs, default 10).");
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // atoi gives 0 for text that is no number, and the std::max calls below raise that to 1.
        const auto number = [&](const char* prefix) { return std::atoi(arg.c_str() + std::strlen(prefix)); };
        if (arg.rfind("--seconds=", 0) == 0)
            options.liveSeconds = std::max(1, number("--seconds="));
        else if (arg.rfind("--trials=", 0) == 0)
            options.latencyTrials = std::max(1, number("--trials="));
        else if (arg.rfind("--starts=", 0) == 0)
            options.startRuns = std::max(1, number("--starts="));
        else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    // A write to a pipe whose reader has gone then returns an error instead of ending the
    // benchmark.
    signal(SIGPIPE, SIG_IGN);

    // Taken before Xvfb starts, so this figure shows how busy the machine was without the
    // benchmark's own work.
    const double loadBefore = loadAverage();
    XServer screen;
    // The measurements share one screen and run one after another; each stops its program before
    // it returns, so none competes with the next for processor time or for the middle of the
    // screen.
    const LiveFigures sine = measureLive(screen, "sine", options.liveSeconds);
    const LiveFigures noise = measureLive(screen, "random", options.liveSeconds);
    const LatencyFigures latency = measureLatency(screen, options.latencyTrials);
    const Stats lat = statsOf(latency.ms);
    const std::vector<double> starts = measureStart(screen, options.startRuns);
    const Stats start = statsOf(starts);
    const double loadAfter = loadAverage();

    utsname system{};
    uname(&system);
    const auto mark = [](bool met) { return met ? "met" : "**missed**"; };
    // Printing starts only after all measurements, so a run that fails midway leaves no partial
    // report on stdout.
    std::printf("Machine: %s, %ld logical CPUs, Linux %s; load average %.2f before, %.2f after the run.\n",
                firstLine("/proc/cpuinfo", "model name").c_str(), sysconf(_SC_NPROCESSORS_ONLN), system.release, loadBefore, loadAfter);
    std::printf("Screen: Xvfb %d x %d x 24 with openbox; maximized view %d x %d (ring length %d).\n\n", kScreenWidth, kScreenHeight,
                sine.view.width, sine.view.height, latency.ringLength);
    std::printf("| figure | value | target | |\n|---|---|---|---|\n");
    for (const LiveFigures* f : {&sine, &noise}) {
        // The row is chosen by address: the sine figures are held to 3 %, the random ones to 6 %.
        const double target = f == &sine ? 0.03 : 0.06;
        std::printf("| CPU share of one core, %s data, 960 bytes/s, %d s | %.2f %% (X server: %.2f %%) | ≤ %.0f %% | %s |\n", f->wave.c_str(),
                    options.liveSeconds, 100 * f->cpuShare, 100 * f->xvfbShare, 100 * target, mark(f->cpuShare <= target));
    }
    for (const LiveFigures* f : {&sine, &noise})
        std::printf("| peak resident memory (VmHWM), %s data | %.1f MB (VmRSS at the end %.1f MB) | ≤ 60 MB | %s |\n", f->wave.c_str(),
                    double(f->peakKb) / 1024, double(f->rssKb) / 1024, mark(double(f->peakKb) / 1024 <= 60));
    // Counts the trials whose pixel was seen; those that timed out appear in the p95 row, which is
    // met only if there were none.
    std::printf("| byte-to-pixel latency, median of %zu trials | %.1f ms | ≤ 30 ms | %s |\n", latency.ms.size(), lat.median, mark(lat.median <= 30));
    std::printf("| byte-to-pixel latency, p95 | %.1f ms (min %.1f, max %.1f, %d timed out) | ≤ 55 ms | %s |\n", lat.p95, lat.min, lat.max,
                latency.timeouts, mark(lat.p95 <= 55 && latency.timeouts == 0));
    std::printf("| start to first painted frame, median of %zu runs | %.0f ms (min %.0f, max %.0f) | ≤ 150 ms | %s |\n", starts.size(),
                start.median, start.min, start.max, mark(start.median <= 150));
    std::printf("\n");
    // A missed target shows in the table alone and does not change the exit status.
    return 0;
}
