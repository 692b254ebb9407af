#pragma once
// A listening local (Unix-domain) socket that outlives a shortage of descriptors. QLocalServer
// closes itself and deletes its socket file when an accept fails; here a failed accept only
// pauses taking connections until descriptors are free again.

#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

class CLocalListener {
public:
    CLocalListener();
    // Stops listening and removes the socket file.
    ~CLocalListener();
    CLocalListener(const CLocalListener&) = delete;
    CLocalListener& operator=(const CLocalListener&) = delete;

    // Listens at path, taking over a socket file that nobody answers at any more; each accepted
    // connection's descriptor goes to onConnection, which owns it from then on. Answers false
    // when another process answers at path, or listening is impossible.
    bool Listen(const QString& path, std::function<void(int)> onConnection);

private:
    void AcceptPending();

    int m_fd = -1;
    QString m_path;
    std::function<void(int)> m_onConnection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_resume;
};
