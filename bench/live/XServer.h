#pragma once
// The benchmark's own X server (Xvfb) with a window manager (openbox), and the few questions it
// asks of it.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace bench {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Display, settings and data folders of the benchmark's own, for every child.
    std::vector<std::string> environment() const;
    pid_t serverPid() const { return m_xvfb.pid(); }

    // The managed, mapped window of that process whose title ends in " - kivrel".
    std::optional<Window> mainWindowOf(pid_t pid);
    bool maximized(Window w);
    // The window's client area in screen coordinates.
    Rect geometry(Window w);
    // The screen's pixels in the area, 0xRRGGBB each, row by row.
    std::vector<unsigned> grab(const Rect& r);
    unsigned pixel(int x, int y);

private:
    std::vector<unsigned long> longs(Window w, const char* property, unsigned long type);

    int m_width;
    int m_height;
    std::string m_dir;
    std::string m_name;
    std::string m_busAddress;
    ChildProcess m_xvfb;
    ChildProcess m_wm;
    ChildProcess m_sessionBus;  // as a desktop session has one; not started when dbus-daemon is missing
    Display* m_display = nullptr;
    Window m_root = 0;
};

}  // namespace bench
