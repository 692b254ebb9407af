#pragma once
// Shell open requests: the desktop starts the program with "-dde FILE"; when an instance is
// already running, that start hands FILE to it and ends, so the running instance (which holds
// the serial port) loads it. The channel is a local socket in the user's private runtime folder,
// and both ends check that the other runs as the same user.

#include <QString>
#include <functional>
#include <memory>

class CLocalListener;
class QObject;

class CShellOpenChannel {
public:
    explicit CShellOpenChannel(const QString& name);
    ~CShellOpenChannel();

    // Starts taking requests; each absolute path received goes to onOpen. Answers false when
    // another instance already answers under this name, or listening is impossible.
    bool Listen(std::function<void(const QString&)> onOpen);

    // Hands path to the instance listening under name; answers whether one took it.
    static bool Forward(const QString& name, const QString& path, int timeoutMs = 2000);

private:
    void Serve(int fd);

    QString m_name;
    std::function<void(const QString&)> m_onOpen;
    std::unique_ptr<QObject> m_connections;  // parent of the connections being served
    std::unique_ptr<CLocalListener> m_listener;
};

// One channel per user and settings: instances that share their settings share a channel.
// Empty when the user has no private runtime folder.
QString AfxShellOpenChannelName(const QString& settingsFile);
