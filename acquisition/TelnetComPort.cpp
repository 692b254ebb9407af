/*
 * Runs the client's half of a telnet session that controls a remote serial port. After start() has
 * made the opening offers, feed() takes each received byte through a state machine that parts data
 * from commands and keeps its place between calls. The server's consent to the com-port option
 * sends the port settings, and its answers to the rate and the purge let samples through. A fault
 * stops feed() for good.
 */
#include "acquisition/TelnetComPort.h"

namespace {

constexpr unsigned char IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr unsigned char BINARY = 0, SUPPRESS_GO_AHEAD = 3, COM_PORT_OPTION = 44;
// Com-port commands as the client sends them; the server answers each with the command + 100.
constexpr unsigned char SET_BAUDRATE = 1, SET_DATASIZE = 2, SET_PARITY = 3, SET_STOPSIZE = 4, SET_CONTROL = 5, PURGE_DATA = 12;
constexpr unsigned char SERVER_OFFSET = 100;
constexpr unsigned char CONTROL_DTR_ON = 8, CONTROL_RTS_ON = 11;
constexpr unsigned char PURGE_RECEIVE_BUFFER = 1;

// SET-PARITY's values are 1 none, 2 odd, 3 even, 4 mark, 5 space.
constexpr char RFC2217_PARITY_LETTERS[] = "?NOEMS";

unsigned char parityValue(platform::Parity parity)
{
    switch (parity) {
    case platform::Parity::None:
        break;
    case platform::Parity::Odd:
        return 2;
    case platform::Parity::Even:
        return 3;
    case platform::Parity::Mark:
        return 4;
    case platform::Parity::Space:
        return 5;
    }
    return 1;
}

// SET-CONTROL's outbound flow control: 1 none, 2 XON/XOFF, 3 RTS/CTS.
unsigned char flowValue(platform::FlowControl flow)
{
    switch (flow) {
    case platform::FlowControl::None:
        break;
    case platform::FlowControl::XonXoff:
        return 2;
    case platform::FlowControl::RtsCts:
        return 3;
    }
    return 1;
}

// SET-CONTROL is answered for DTR, RTS, break and inbound flow too: these values are the
// outbound flow control (none, XON/XOFF, RTS/CTS, DCD, DTR, DSR).
bool isOutboundFlow(int value) { return (value >= 1 && value <= 3) || (value >= 17 && value <= 19); }

// What we do when the server sends DO; the next function is what we let it do when it sends WILL.
// Port control is only on our side.
bool oursToOffer(unsigned char option) { return option == BINARY || option == SUPPRESS_GO_AHEAD || option == COM_PORT_OPTION; }
bool theirsToAccept(unsigned char option) { return option == BINARY || option == SUPPRESS_GO_AHEAD; }

void append(QByteArray& out, std::initializer_list<unsigned char> bytes)
{
    for (unsigned char byte : bytes)
        out.append(char(byte));
}

void comPortCommand(QByteArray& out, unsigned char command, const QByteArray& value)
{
    append(out, {IAC, SB, COM_PORT_OPTION, command});
    for (char byte : value) {
        out.append(byte);
        // A value byte of 255 is doubled so that it is not read as a command. A rate of 65,280 is
        // 00 00 FF 00 and goes out as 00 00 FF FF 00.
        if (byte == char(IAC))
            out.append(byte);
    }
    append(out, {IAC, SE});
}

QByteArray oneByte(unsigned char value) { return QByteArray(1, char(value)); }

}  // namespace

// Keeps the settings as the values sent, in the order of the Setting enum, so that answers can be
// compared with them by index.
TelnetComPort::TelnetComPort(quint32 baudRate, const platform::SerialFraming& framing)
    : m_baudRate(baudRate),
      m_asked{static_cast<unsigned char>(framing.dataBits), parityValue(framing.parity), static_cast<unsigned char>(framing.stopBits),
              flowValue(framing.flow)}
{
}

QByteArray TelnetComPort::start()
{
    QByteArray out;
    for (unsigned char option : {BINARY, SUPPRESS_GO_AHEAD, COM_PORT_OPTION}) {
        append(out, {IAC, WILL, option});
        // Lets negotiate() take the server's DO as the answer to this offer and not reply again.
        m_ours[option].asked = true;
    }
    for (unsigned char option : {BINARY, SUPPRESS_GO_AHEAD}) {
        append(out, {IAC, DO, option});
        m_theirs[option].asked = true;
    }
    return out;
}

void TelnetComPort::sendPortSettings(QByteArray& reply)
{
    // Never cleared, so a server that repeats its DO does not get the settings and the purge a
    // second time.
    m_settingsSent = true;
    const quint32 rate = m_baudRate;
    // Highest byte first, as subnegotiation() reads it back: 115,200 is 00 01 C2 00.
    const char rateBytes[] = {char(rate >> 24), char(rate >> 16), char(rate >> 8), char(rate)};
    comPortCommand(reply, SET_BAUDRATE, QByteArray(rateBytes, sizeof rateBytes));
    comPortCommand(reply, SET_DATASIZE, oneByte(m_asked[DataSize]));
    comPortCommand(reply, SET_PARITY, oneByte(m_asked[Parity]));
    comPortCommand(reply, SET_STOPSIZE, oneByte(m_asked[StopSize]));
    comPortCommand(reply, SET_CONTROL, oneByte(m_asked[Flow]));
    // Raised as a local device's are; servers on lines without them never answer, so nothing
    // waits for these answers.
    comPortCommand(reply, SET_CONTROL, oneByte(CONTROL_DTR_ON));
    comPortCommand(reply, SET_CONTROL, oneByte(CONTROL_RTS_ON));
    // Last, so that everything the server held before the settings is dropped.
    comPortCommand(reply, PURGE_DATA, oneByte(PURGE_RECEIVE_BUFFER));
}

void TelnetComPort::feed(const char* bytes, qsizetype size, QByteArray& samples, QByteArray& reply)
{
    // The fault is tested before each byte, so one raised in the middle of a chunk leaves the rest
    // unread, while samples and reply keep what came before.
    for (qsizetype i = 0; i < size && m_fault.isEmpty(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        switch (m_state) {
        case State::Data:
            if (byte == IAC)
                m_state = State::Command;
            else
                dataByte(byte, samples);
            break;
        case State::Command:
            if (byte == IAC) {
                dataByte(byte, samples);
                m_state = State::Data;
            } else {
                command(byte);
            }
            break;
        case State::Option:
            negotiate(m_verb, byte, reply);
            m_state = State::Data;
            break;
        case State::Sub:
            if (byte == IAC) {
                m_state = State::SubCommand;
            } else if (m_sub.size() < MAX_SUBNEGOTIATION) {
                m_sub.append(char(byte));
            } else {
                fail(QStringLiteral("the server's subnegotiation went on without end"));
            }
            break;
        case State::SubCommand:
            if (byte == IAC) {
                // A doubled IAC is one value byte, held to the same size limit as the others.
                m_state = State::Sub;
                if (m_sub.size() < MAX_SUBNEGOTIATION)
                    m_sub.append(char(byte));
                else
                    fail(QStringLiteral("the server's subnegotiation went on without end"));
            } else if (byte == SE) {
                subnegotiation();
                m_state = State::Data;
            } else {
                // Any other command ends the subnegotiation unfinished, and is taken as itself.
                command(byte);
            }
            break;
        }
    }
}

// Sets the next state on every path, because feed() leaves that to it.
void TelnetComPort::command(unsigned char byte)
{
    if (byte >= WILL && byte <= DONT) {
        m_verb = byte;
        m_state = State::Option;
    } else if (byte == SB) {
        // An earlier subnegotiation may have ended unfinished; its bytes must not lead the new
        // one.
        m_sub.clear();
        m_state = State::Sub;
    } else {
        // NOP, go-ahead, data mark and the like carry nothing for a reader.
        m_state = State::Data;
    }
}

void TelnetComPort::negotiate(unsigned char verb, unsigned char option, QByteArray& reply)
{
    // Counts refused and repeated requests too; the 257th is a fault.
    if (++m_negotiations > MAX_NEGOTIATIONS) {
        fail(QStringLiteral("the server negotiated options without end"));
        return;
    }
    // As RFC 1143 has it: an answer only where the option's state changes, so no loop.
    const bool aboutOurs = verb == DO || verb == DONT;
    // DO and DONT speak of our side, WILL and WONT of the server's. Each array has 256 entries, so
    // every option byte is a valid index.
    OptionState& state = aboutOurs ? m_ours[option] : m_theirs[option];
    const bool agree = aboutOurs ? oursToOffer(option) : theirsToAccept(option);
    const unsigned char yes = aboutOurs ? WILL : DO;
    const unsigned char no = aboutOurs ? WONT : DONT;
    if (verb == DO || verb == WILL) {
        if (!agree) {
            append(reply, {IAC, no, option});
            return;
        }
        // An offer still pending already said yes, so the server's consent gets no reply. Once a
        // DONT has cleared both flags, a new DO is answered with WILL.
        if (!state.enabled && !state.asked)
            append(reply, {IAC, yes, option});
        state.enabled = true;
        state.asked = false;
        if (aboutOurs && option == COM_PORT_OPTION && !m_settingsSent)
            sendPortSettings(reply);
        return;
    }
    // Only an option that was on is answered; a refused offer just stops being pending.
    if (state.enabled)
        append(reply, {IAC, no, option});
    state.enabled = false;
    state.asked = false;
    // Covers a refused offer and a later withdrawal alike. It follows the reply, so a withdrawal
    // still gets its WONT.
    if (aboutOurs && option == COM_PORT_OPTION)
        fail(QStringLiteral("the server refused serial port control (RFC 2217)"));
}

void TelnetComPort::subnegotiation()
{
    if (m_sub.size() < 2 || static_cast<unsigned char>(m_sub[0]) != COM_PORT_OPTION)
        return;
    const auto answer = static_cast<unsigned char>(m_sub[1]);
    // The six bytes are the option, the command and a four-byte rate: 44 101 00 00 25 80 (the rate
    // in hex) gives 9600.
    if (answer == SERVER_OFFSET + SET_BAUDRATE && m_sub.size() == 6) {
        const auto byteAt = [this](int i) { return quint32(static_cast<unsigned char>(m_sub[i])); };
        m_rateInForce = byteAt(2) << 24 | byteAt(3) << 16 | byteAt(4) << 8 | byteAt(5);
        m_rateAnswered = true;
    } else if (answer >= SERVER_OFFSET + SET_DATASIZE && answer <= SERVER_OFFSET + SET_CONTROL && m_sub.size() == 3) {
        // Answers 102 to 105 become the Setting indexes 0 to 3; 103, for parity, gives 1.
        const int setting = answer - SERVER_OFFSET - SET_DATASIZE;
        const int value = static_cast<unsigned char>(m_sub[2]);
        // The answers to DTR on (8) and RTS on (11) stop here. Stored as flow control, they would
        // make framingTaken() false.
        if (setting != Flow || isOutboundFlow(value))
            m_answered[setting] = value;
    } else if (answer == SERVER_OFFSET + PURGE_DATA) {
        m_purged = true;
    }
}

// Settings without an answer are passed over, so this is true before the first answer and may turn
// false later.
bool TelnetComPort::framingTaken() const
{
    for (int setting = 0; setting < SETTINGS; ++setting) {
        if (m_answered[setting] >= 0 && m_answered[setting] != m_asked[setting])
            return false;
    }
    return true;
}

QString TelnetComPort::framingInForce() const
{
    const auto inForce = [this](Setting setting) { return m_answered[setting] >= 0 ? m_answered[setting] : int(m_asked[setting]); };
    const int dataSize = inForce(DataSize), parity = inForce(Parity), stopSize = inForce(StopSize);
    // Data size 7, parity 3, stop size 1 and flow 3 come out as "7E1 RTS/CTS".
    QString text = dataSize >= 5 && dataSize <= 8 ? QString::number(dataSize) : QStringLiteral("?");
    text += QLatin1Char(parity >= 1 && parity <= 5 ? RFC2217_PARITY_LETTERS[parity] : '?');
    // SET-STOPSIZE's 3 is one and a half.
    text += stopSize == 1 || stopSize == 2 ? QString::number(stopSize) : stopSize == 3 ? QStringLiteral("1.5") : QStringLiteral("?");
    switch (inForce(Flow)) {
    case 1:
        break;
    case 2:
        text += QLatin1String(" XON/XOFF");
        break;
    case 3:
        text += QLatin1String(" RTS/CTS");
        break;
    default:
        text += QLatin1String(" ? flow control");
        break;
    }
    return text;
}

void TelnetComPort::dataByte(unsigned char byte, QByteArray& samples)
{
    // Asked anew for each byte, so when a chunk holds the last awaited answer, only the data
    // behind that answer becomes samples.
    if (flowing())
        samples.append(char(byte));
    else if (!m_rateAnswered && m_rawWords.size() < MAX_RAW_WORDS)
        m_rawWords.append(char(byte));
    // Between the rate's answer and the purge's: what the server held from before, dropped.
}

// Builds the text anew from the raw bytes on each call. Blanks, escapes and unprintable bytes only
// set gap, which turns into a single space when another printable character follows.
QString TelnetComPort::words() const
{
    constexpr char ESC = '\x1b';
    QString out;
    bool gap = false;
    const qsizetype n = m_rawWords.size();
    for (qsizetype i = 0; i < n && out.size() < MAX_WORDS; ++i) {
        const auto byte = static_cast<unsigned char>(m_rawWords[i]);
        if (byte == ESC) {
            // A control sequence (ESC [ ... final), an operating-system command (ESC ] ... BEL
            // or ESC \) or a two-byte escape: all of it goes.
            const char kind = i + 1 < n ? m_rawWords[i + 1] : '\0';
            ++i;
            if (kind == '[') {
                // Must end on the sequence's last byte, since the for loop steps past it. For ESC
                // [ 3 1 m at 0 to 4, this loop stops at 3 and the next step reaches the m.
                while (i + 1 < n && !(m_rawWords[i + 1] >= 0x40 && m_rawWords[i + 1] <= 0x7e))
                    ++i;
                ++i;
            } else if (kind == ']') {
                while (i + 1 < n && m_rawWords[i + 1] != '\a' && m_rawWords[i + 1] != ESC)
                    ++i;
                ++i;
                // Here i stands on the ESC of the closing ESC \, so one more step takes the
                // backslash too. An unended command has already run to n.
                if (i < n && m_rawWords[i] == ESC)
                    ++i;
            }
            gap = true;
        } else if (byte > 0x20 && byte < 0x7f) {
            if (gap && !out.isEmpty())
                out.append(QLatin1Char(' '));
            out.append(QLatin1Char(char(byte)));
            gap = false;
        } else {
            gap = true;  // spaces, control characters and bytes beyond ASCII part words
        }
    }
    // A space and a letter may be added at once: from 199 characters the text grows to 201, is cut
    // to 200 and then loses the space left at its end.
    out.truncate(MAX_WORDS);
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}
