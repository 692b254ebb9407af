#pragma once
// The client side of telnet with the Com Port Control option (RFC 2217), as code over bytes: the
// bytes a server sends go in; the samples, the bytes to send back and what the server said come
// out. Only BINARY both ways, SUPPRESS-GO-AHEAD and COM-PORT-OPTION are agreed to; the line is
// set to the chosen rate and framing, DTR and RTS raised, and purged on connect.
// Samples are the data after the server answered both the rate and the purge; data before the
// rate's answer is the server's words (a busy port, a missing device), never samples. The
// framing's answers are not waited for (a server may not answer them all), only compared.

#include <QByteArray>
#include <QString>

#include "platform/SerialFraming.h"

class TelnetComPort {
public:
    explicit TelnetComPort(quint32 baudRate, const platform::SerialFraming& framing = {});

    // What the client sends once connected: the options it offers and asks for.
    QByteArray start();
    // Takes bytes received from the server, however they were split: appends the samples among
    // them to samples and what must be sent back to reply. Takes nothing once faulted.
    void feed(const char* bytes, qsizetype size, QByteArray& samples, QByteArray& reply);

    // The server answered the rate; rateInForce() is the rate it keeps.
    bool rateAnswered() const { return m_rateAnswered; }
    quint32 rateInForce() const { return m_rateInForce; }
    // Samples flow: the rate and the purge were both answered.
    bool flowing() const { return m_rateAnswered && m_purged; }
    // Every framing answer so far (data size, parity, stop size, flow control) is what was asked.
    bool framingTaken() const;
    // The framing the server answered with, written as the line's state writes one ("7E1",
    // "8N1 RTS/CTS"); a setting not answered is the one asked, a value of no known meaning "?".
    QString framingInForce() const;
    // What the server said before it answered the rate, as printable text of at most
    // MAX_WORDS characters: no control characters, no escape sequences.
    QString words() const;
    // Why the server was dropped (an endless subnegotiation, an option storm, no port control),
    // or empty.
    const QString& fault() const { return m_fault; }

    static constexpr qsizetype MAX_SUBNEGOTIATION = 256;  // a com-port answer takes 6
    static constexpr int MAX_NEGOTIATIONS = 256;           // a session takes about ten
    static constexpr int MAX_WORDS = 200;
    static constexpr qsizetype MAX_RAW_WORDS = 2048;

private:
    enum class State { Data, Command, Option, Sub, SubCommand };
    enum Setting { DataSize, Parity, StopSize, Flow, SETTINGS };
    struct OptionState {
        bool enabled = false;
        bool asked = false;  // we offered or asked, no answer yet
    };

    void command(unsigned char byte);
    void negotiate(unsigned char verb, unsigned char option, QByteArray& reply);
    void subnegotiation();
    void dataByte(unsigned char byte, QByteArray& samples);
    void sendPortSettings(QByteArray& reply);
    void fail(const QString& why) { m_fault = why; }

    quint32 m_baudRate;
    unsigned char m_asked[SETTINGS];
    int m_answered[SETTINGS] = {-1, -1, -1, -1};  // -1: not answered
    State m_state = State::Data;
    unsigned char m_verb = 0;
    QByteArray m_sub;
    OptionState m_ours[256];    // our side (WILL / WONT)
    OptionState m_theirs[256];  // the server's side (DO / DONT)
    int m_negotiations = 0;
    bool m_settingsSent = false;
    bool m_rateAnswered = false;
    bool m_purged = false;
    quint32 m_rateInForce = 0;
    QByteArray m_rawWords;
    QString m_fault;
};
