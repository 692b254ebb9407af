#pragma once
// Shell open requests: the desktop starts the program with "-dde FILE"; when an instance is
// already running, that start hands FILE to it and ends, so the running instance (which holds
// the serial port) loads it.

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class CShellOpenChannel {
public:
    explicit CShellOpenChannel(const QString& name);
    ~CShellOpenChannel();

    // Starts taking requests; each path received goes to onOpen. Answers whether it listens.
    bool Listen(std::function<void(const QString&)> onOpen);

    // Hands path to the instance listening under name; answers whether one took it.
    static bool Forward(const QString& name, const QString& path, int timeoutMs = 2000);

private:
    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

// One channel per user and settings: instances that share their settings share a channel.
QString AfxShellOpenChannelName(const QString& settingsFile);
