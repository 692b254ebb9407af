#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, Ctrl+C) turned into an ordinary call on the GUI
// thread, so the program ends the way its Exit command ends it instead of dying at once.

#include <functional>
#include <memory>

class QSocketNotifier;

class CEndSignals {
public:
    // Installs the handlers; onEnd runs from the event loop when one of the signals arrived.
    explicit CEndSignals(std::function<void()> onEnd);
    // Puts the default actions back.
    ~CEndSignals();
    CEndSignals(const CEndSignals&) = delete;
    CEndSignals& operator=(const CEndSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
