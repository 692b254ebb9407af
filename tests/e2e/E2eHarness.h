#pragma once
// Runs the real program on an X server of the test's own (Xvfb with openbox as window manager),
// drives it through xdotool as a user would and reads what it shows back from the screen.

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "PseudoTerminal.h"


namespace e2e {

inline constexpr QRgb kBackground = 0xA0A0A0;
inline constexpr QRgb kFrame = 0x000001;
inline constexpr QRgb kTrace = 0xFF0000;
inline constexpr int kWaitMs = 10000;  // generous: ctest runs other programs beside us
inline constexpr int kEndWaitMs = 20000;

// Why the test program's X server is not there; empty when it runs.
QString displayProblem();
// True when Xvfb, openbox and xdotool are missing altogether (a reason to skip, not to fail).
bool displayToolsMissing();

// Starts the X server and window manager, connects a QApplication to them, runs the test class
// and ends both again, whatever the outcome.
int exec(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest);

#define KIVREL_E2E_MAIN(TestClass)                                                           \
    int main(int argc, char** argv)                                                          \
    {                                                                                        \
        return e2e::exec(argc, argv, [] { return std::unique_ptr<QObject>(new TestClass); }); \
    }

// For QProcess::setChildProcessModifier: the child dies with the test program, whatever ends it
// (a crash or ctest's time-out included), so no X server or program outlives a run.
void dieWithParent();

// Runs a command-line tool to its end and answers its standard output, trimmed.
QString tool(const QString& program, const QStringList& arguments);

// Polls (while handling events) until done answers true or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// One run of the program with settings, data and runtime folders of its own; the process is
// ended when the object goes, if it still runs.
class Kivrel {
public:
    Kivrel();
    ~Kivrel();
    Kivrel(const Kivrel&) = delete;
    Kivrel& operator=(const Kivrel&) = delete;

    // Starts the program; a second start reuses the same settings (a restart).
    void start(const QStringList& arguments);
    // Ends it with SIGTERM and waits; kills it only when it has not ended within kEndWaitMs.
    void stop();
    // Sets a variable of the environment the next starts run in (DISPLAY for another X server).
    void setEnvironment(const QString& name, const QString& value) { m_extraEnvironment.insert(name, value); }
    bool waitForExit(int timeoutMs = kWaitMs);
    QProcess& process() { return *m_process; }
    QString output() const;  // what it wrote so far, for failure messages
    QString settingsFile() const;
    QString folder() const { return m_home.path(); }

    // Its visible top-level windows whose title matches the regular expression.
    QStringList windows(const QString& titlePattern) const;
    // Waits for exactly one such window and answers its id, or an empty string.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = kWaitMs) const;

private:
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_process;
    QString m_output;
    QProcessEnvironment m_extraEnvironment;
};

// What every end-to-end test starts from: the display checked once, and for each test a fresh
// pseudo-terminal and a program run of its own, both ended again afterwards.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<Kivrel> m_kivrel;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

QString windowName(const QString& window);
QRect windowGeometry(const QString& window);  // the client area, in screen coordinates
bool isMaximized(const QString& window);
// Gives the window the focus through the window manager, as a click on it would.
void activate(const QString& window);
void keys(const QStringList& keys);

QImage grab(const QRect& screenArea);

// The view's client area inside image: the grey area whose frame line runs 10 pixels inside it.
std::optional<QRect> findView(const QImage& image);
// Waits until the window shows a painted view and answers its area in screen coordinates.
std::optional<QRect> waitForView(const QString& window, int timeoutMs = kWaitMs);

// What the trace must show: the sample value of every ring position and the write position.
struct Trace {
    QVector<unsigned char> values;
    int writeIndex = 0;
};

// The ring after the bytes arrived one after the other, from write position 0 over the store.
Trace ringAfter(QVector<unsigned char> store, const QByteArray& received);

// Compares the view's picture with the trace; answers what differs first, or an empty string.
QString traceMismatch(const QImage& view, const Trace& trace);
// Samples that fit the view, and the height of a sample value, from the worked figures of the
// view sizes the tests meet (0 for any other size; traceMismatch names it).
int ringLengthFor(const QSize& view);
int sampleY(const QSize& view, unsigned char value);

// Waits until the view shows the trace; on time-out answers the last difference and leaves the
// picture in a PNG beside the test for whoever looks into the failure.
QString waitForTrace(const QRect& view, const Trace& trace, const QString& shotName, int timeoutMs = kWaitMs);

}  // namespace e2e
