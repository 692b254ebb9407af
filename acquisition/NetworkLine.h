#pragma once
// A serial line served over the network, as a Line: tcp://HOST:PORT, whose stream's bytes are the
// samples, or rfc2217://HOST:PORT, telnet with com-port control (ser2net, device servers). The
// name resolves and the connection is made without waiting; a connect nobody answers is given up
// after a bound, a dead peer is noticed by TCP keepalive. Only what is read is taken from the
// socket, and the socket holds at most READ_BUFFER bytes: a server that floods is held back by
// TCP, not by memory.

#include <QAbstractSocket>
#include <memory>
#include <optional>

#include "acquisition/Line.h"
#include "acquisition/TelnetComPort.h"

class QTcpSocket;
class QTimer;

// How long a connect may go unanswered before it is given up and tried again, and how long a
// connected RFC 2217 server may leave the rate or the purge unanswered before the state says
// it may be no RFC 2217 server (the line keeps waiting for a late answer).
struct NetworkLineTimeouts {
    int connectMs = 10000;
    int answerMs = 5000;
};

class NetworkLine : public Line {
public:
    explicit NetworkLine(LineStatus status, NetworkLineTimeouts timeouts = {});
    ~NetworkLine() override;

    bool open() override;
    void retry() override;
    void close() override;
    bool isOpen() const override;
    qint64 read(unsigned char* data, qint64 maxSize) override;
    // Armed while the connection is under way too: the line wakes the moment it connects.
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
    void deadlinePassed();
    // Runs bytes received through the protocol (if any); the samples go to samples.
    void take(const QByteArray& raw, QByteArray& samples);
    void wake();

    NetworkLineTimeouts m_timeouts;
    QString m_host;
    quint16 m_port = 0;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<QTimer> m_deadline;  // for the connect, then for the RFC 2217 answers
    std::optional<TelnetComPort> m_telnet;
    QByteArray m_raw;
    QByteArray m_reply;
    QByteArray m_left;   // samples of a connection that ended, not yet read
    bool m_broke = false;  // the connection ended; the next read says so
    bool m_dropping = false;  // we end it: its end is no news
    std::function<void()> m_wake;
};
