#pragma once
// Says what stands between the program and its serial line: where the status bar would say
// "Ready", and in one line on standard error at each change.

#include <QString>

class CComPort;

class CLineState {
public:
    // Takes the state of nPort's line, said on standard error when it changed since it was last
    // taken; answers whether it changed.
    bool Take(const CComPort& port, int nPort);
    // Says a state of the program's own making instead of the port's (the line let go).
    void Say(const QString& state);
    // What to say instead of "Ready": nothing while the port is open with its settings.
    QString Problem() const { return m_problem; }

private:
    QString m_shown;
    QString m_problem;
};
