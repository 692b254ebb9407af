#pragma once
// Shell open requests: the desktop starts the program with "-dde FILE"; when an instance is
// already running, that start hands FILE to it and ends, so the running instance (which holds
// the serial port) loads it. The channel is a local socket in the user's private runtime folder,
// and both ends check that the other runs as the same user.

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace platform {

class LocalListener;

class ShellOpenChannel {
public:
    explicit ShellOpenChannel(const QString& name);
    ~ShellOpenChannel();

    // Starts taking requests; each absolute path received goes to onOpen. Answers false when
    // another instance already answers under this name, or listening is impossible.
    bool listen(std::function<void(const QString&)> onOpen);

    // Hands path to the instance listening under name; answers whether one took it.
    static bool forward(const QString& name, const QString& path, int timeoutMs = 2000);

private:
    void serve(int fd);

    QString m_name;
    std::function<void(const QString&)> m_onOpen;
    std::unique_ptr<QObject> m_connections;  // parent of the connections being served
    std::unique_ptr<LocalListener> m_listener;
};

// One channel per user and settings: instances that share their settings share a channel. The
// socket is named after the program. Empty when the user has no private runtime folder.
QString shellOpenChannelName(const QString& programName, const QString& settingsFile);

}  // namespace platform
