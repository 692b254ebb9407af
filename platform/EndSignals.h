#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, Ctrl+C) turned into an ordinary call on the GUI
// thread, so the program ends the way its Exit command ends it instead of dying at once.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class EndSignals {
public:
    // Installs the handlers; onEnd runs from the event loop when one of the signals arrived.
    explicit EndSignals(std::function<void()> onEnd);
    // Puts the default actions back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace platform
