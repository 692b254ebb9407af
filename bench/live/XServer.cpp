/*
 * Sets up a private desktop for the programs under measurement and answers questions about what is
 * on it. The constructor brings up Xvfb, the connection to it, a session bus if one can be had,
 * and openbox last, since later steps use what earlier ones left in the members. Callers give
 * environment() to the programs they start, find a window by process id and then read its state,
 * place and pixels over the one Display connection. Property questions go through longs(), which
 * turns an absent property into an empty list.
 */
#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "XvfbServer.h"

namespace bench {

namespace {
// A window the window manager still lists may be gone already (the last run's program has just
// ended): a question about it answers nothing instead of ending the benchmark.
int ignoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

XServer::XServer(int width, int height) : m_width(width), m_height(height)
{
    char dir[] = "/tmp/kivrel-bench-XXXXXX";
    if (!mkdtemp(dir))
        fail("no temporary folder");
    m_dir = dir;
    m_name = StartXvfb(m_xvfb, width, height);
    if (m_name.empty())
        fail("Xvfb did not start (is it installed? tools/install-deps.sh --tests)");
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        fail("cannot connect to " + m_name);
    m_root = DefaultRootWindow(m_display);
    // The handler applies to the whole process and replaces Xlib's default, which prints the error
    // and exits. It must be in place before the first question about a client's window.
    XSetErrorHandler(ignoreError);
    mkdir((m_dir + "/config").c_str(), 0700);
    mkdir((m_dir + "/data").c_str(), 0700);
    mkdir((m_dir + "/runtime").c_str(), 0700);
    // A desktop session's bus: the program asks it about accessibility as it starts, and without
    // one the toolkit tries to have one launched, a cost no desktop user pays.
    ChildOptions busOptions;
    busOptions.logPath = m_dir + "/session-bus.log";
    const std::string busPath = m_dir + "/session-bus";
    // The bus is optional: if it does not start, m_busAddress stays empty and environment() leaves
    // its variable out. This block has to come before environment() is called for openbox, which
    // would otherwise miss the address.
    if (m_sessionBus.start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + busPath}, busOptions)) {
        const auto busStart = Clock::now();
        struct stat socket{};
        // A started daemon is not yet listening, so its socket file is polled for up to 5 s, and
        // the address counts only once the file exists.
        while (stat(busPath.c_str(), &socket) != 0 && msSince(busStart) < 5000)
            sleepMs(5);
        if (stat(busPath.c_str(), &socket) == 0)
            m_busAddress = "unix:path=" + busPath;
    }
    ChildOptions wmOptions;
    wmOptions.environment = environment();
    if (!m_wm.start({"openbox", "--sm-disable"}, wmOptions))
        fail("openbox did not start");
    const auto start = Clock::now();
    // A window manager following the EWMH convention sets this root property when it takes over.
    // The client list and the maximized state read further down are its work too, so the
    // constructor does not return before.
    while (longs(m_root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
        if (msSince(start) > 10000)
            fail("openbox did not take over the display");
        else
            sleepMs(20);
}

XServer::~XServer()
{
    // Closed while the server still runs, because Xlib treats a lost connection as fatal and ends
    // the process.
    if (m_display)
        XCloseDisplay(m_display);
    m_wm.stop();
    m_sessionBus.stop();
    m_xvfb.stop();
    // Comes after the children have stopped, since the bus socket, its log and the programs' data
    // folders lie in there.
    std::string command = "rm -rf '" + m_dir + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "kivrel-bench-live: could not remove %s\n", m_dir.c_str());
}

std::vector<std::string> XServer::environment() const
{
    std::vector<std::string> variables{"DISPLAY=" + m_name, "QT_QPA_PLATFORM=xcb", "HOME=" + m_dir, "XDG_CONFIG_HOME=" + m_dir + "/config",
                                       "XDG_DATA_HOME=" + m_dir + "/data", "XDG_RUNTIME_DIR=" + m_dir + "/runtime"};
    if (!m_busAddress.empty())
        variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
    return variables;
}


std::optional<Window> XServer::mainWindowOf(pid_t pid)
{
    std::vector<unsigned long> clients = longs(m_root, "_NET_CLIENT_LIST", XA_WINDOW);
    for (const unsigned long w : clients) {
        const std::vector<unsigned long> owner = longs(w, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || pid_t(owner[0]) != pid)
            continue;
        char* name = nullptr;
        if (!XFetchName(m_display, w, &name) || !name)
            continue;
        const std::string title = name;
        XFree(name);
        XWindowAttributes attributes{};
        if (title.size() > 9 && title.ends_with(" - kivrel") && XGetWindowAttributes(m_display, w, &attributes) && attributes.map_state == IsViewable)
            return Window(w);
    }
    return std::nullopt;
}

bool XServer::maximized(Window w)
{
    const Atom vert = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horz = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const std::vector<unsigned long> state = longs(w, "_NET_WM_STATE", XA_ATOM);
    return std::count(state.begin(), state.end(), vert) && std::count(state.begin(), state.end(), horz);
}

Rect XServer::geometry(Window w)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, w, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // A window manager usually puts a client inside a frame window, so the attributes' own x and y
    // are relative to that frame; translating the client's corner to the root gives screen
    // coordinates.
    XTranslateCoordinates(m_display, w, m_root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::vector<unsigned> XServer::grab(const Rect& r)
{
    std::vector<unsigned> pixels;
    XImage* image = XGetImage(m_display, m_root, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.resize(size_t(r.width) * size_t(r.height));
    for (int y = 0; y < r.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < r.width; ++x)
            pixels[size_t(y) * size_t(r.width) + size_t(x)] = image->bits_per_pixel == 32 ? (row[x] & 0xFFFFFF) : unsigned(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
}

unsigned XServer::pixel(int x, int y)
{
    const std::vector<unsigned> p = grab({x, y, 1, 1});
    return p.empty() ? 0 : p[0];
}

std::vector<unsigned long> XServer::longs(Window w, const char* property, unsigned long type)
{
    std::vector<unsigned long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, w, XInternAtom(m_display, property, False), 0, 4096, False, type, &actualType, &format, &count, &after, &data) == Success && data) {
        if (format == 32) {
            // Xlib hands over items of format 32 as C longs, 8 bytes each on 64-bit Linux, so they
            // must not be read as 32-bit integers.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

}  // namespace bench
