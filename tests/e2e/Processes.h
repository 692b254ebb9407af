#pragma once
// The processes an end-to-end test runs: the program under test, and the command-line tools
// that drive and read the display.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "Waiting.h"

namespace e2e {

// Runs a command-line tool to its end and answers its standard output, trimmed.
QString tool(const QString& program, const QStringList& arguments);

// Ends a started process the one way children are ended (EndChild: SIGTERM, a kill only after
// a long wait) and collects it.
void endProcess(QProcess& process);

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
    // Ends it as endProcess does, if it runs.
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

}  // namespace e2e
