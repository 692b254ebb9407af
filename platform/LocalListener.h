#pragma once
// A listening local (Unix-domain) socket that outlives a shortage of descriptors. QLocalServer
// closes itself and deletes its socket file when an accept fails; here a failed accept only
// pauses taking connections until descriptors are free again.

#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace platform {

class LocalListener {
public:
    LocalListener();
    // Stops listening and removes the socket file.
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at path, taking over a socket file that nobody answers at any more; each accepted
    // connection's descriptor goes to onConnection, which owns it from then on. Answers false
    // when another process answers at path, or listening is impossible.
    bool listen(const QString& path, std::function<void(int)> onConnection);

private:
    void acceptPending();

    int m_fd = -1;
    QString m_path;
    std::function<void(int)> m_onConnection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_resume;
};

}  // namespace platform
