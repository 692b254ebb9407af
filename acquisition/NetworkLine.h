#pragma once
// A serial line served over the network, as a Line: tcp://HOST:PORT, whose stream's bytes are the
// samples, or rfc2217://HOST:PORT, telnet with com-port control (ser2net, device servers). The
// name resolves and the connection is made without waiting; a dead peer is noticed by TCP
// keepalive. Only what is read is taken from the socket, and the socket holds at most
// READ_BUFFER bytes: a server that floods is held back by TCP, not by memory.

#include <QAbstractSocket>
#include <memory>
#include <optional>

#include "acquisition/Line.h"
#include "acquisition/TelnetComPort.h"

class QTcpSocket;

class NetworkLine : public Line {
public:
    explicit NetworkLine(LineStatus status);
    ~NetworkLine() override;

    bool open() override;
    void retry() override;
    void close() override;
    bool isOpen() const override;
    qint64 read(unsigned char* data, qint64 maxSize) override;
    void wakeOnBytes(std::function<void()> wake) override;

    // Far above a tick's reading at any serial rate, small enough to be no load.
    static constexpr qint64 READ_BUFFER = 128 * 1024;
    // Keepalive: 10 s of silence, then a probe every 5 s, given up after 3: 25 s to notice.
    static constexpr int KEEPALIVE_IDLE_S = 10;
    static constexpr int KEEPALIVE_INTERVAL_S = 5;
    static constexpr int KEEPALIVE_PROBES = 3;

private:
    void connectToServer();
    void connected();
    void failed(QAbstractSocket::SocketError error);
    void disconnected();
    // Runs bytes received through the protocol (if any); the samples go to samples.
    void take(const QByteArray& raw, QByteArray& samples);
    void wake();

    QString m_host;
    quint16 m_port = 0;
    std::unique_ptr<QTcpSocket> m_socket;
    std::optional<TelnetComPort> m_telnet;
    QByteArray m_raw;
    QByteArray m_reply;
    QByteArray m_left;   // samples of a connection that ended, not yet read
    bool m_broke = false;  // the connection ended; the next read says so
    bool m_dropping = false;  // we end it: its end is no news
    std::function<void()> m_wake;
};
