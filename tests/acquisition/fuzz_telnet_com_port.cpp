// Feeds the telnet com-port protocol random and mutated byte streams, cut into random reads, and
// checks it against a reference written apart from it, over the whole stream at once: the
// samples are the stream with the telnet framing taken out, after the rate's and the purge's
// answers, up to where a bound is broken, and the framing is taken unless an answer differs
// from what was asked. Also: replies stay small, words stay printable.
//   fuzz_telnet_com_port [STREAMS [SEED]]

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "acquisition/TelnetComPort.h"
#include "platform/SerialFraming.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Reference {
    Bytes samples;
    bool faulted = false;
    bool framingTaken = true;
};

// What the client asks as RFC 2217 numbers it: data size, parity, stop size, flow control.
struct Asked {
    int values[4];
};

Asked asked(const platform::SerialFraming& framing)
{
    static const int parity[] = {1, 3, 2, 4, 5};  // none, even, odd, mark, space
    static const int flow[] = {1, 3, 2};          // none, RTS/CTS, XON/XOFF
    return {{framing.dataBits, parity[int(framing.parity)], framing.stopBits, flow[int(framing.flow)]}};
}

// The stream as RFC 854 frames it, read by index rather than by a state machine.
Reference reference(const Bytes& s, const Asked& ask)
{
    Reference ref;
    bool rate = false, purge = false;
    int lastAnswer[4] = {-1, -1, -1, -1};
    int negotiations = 0;
    const std::size_t n = s.size();
    std::size_t i = 0;
    const auto fault = [&] { ref.faulted = true; };
    while (i < n && !ref.faulted) {
        if (s[i] != 0xff) {
            if (rate && purge)
                ref.samples.push_back(s[i]);
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const unsigned char c = s[i + 1];
        if (c == 0xff) {
            if (rate && purge)
                ref.samples.push_back(0xff);
            i += 2;
        } else if (c >= 251 && c <= 254) {
            if (i + 2 >= n)
                break;
            if (++negotiations > TelnetComPort::MAX_NEGOTIATIONS || (c == 254 && s[i + 2] == 44)) {
                fault();
                break;
            }
            i += 3;
        } else if (c == 250) {
            Bytes payload;
            std::size_t j = i + 2;
            bool ended = false;
            while (j < n && !ended && !ref.faulted) {
                if (s[j] != 0xff || (j + 1 < n && s[j + 1] == 0xff)) {
                    if (payload.size() >= std::size_t(TelnetComPort::MAX_SUBNEGOTIATION)) {
                        fault();
                        break;
                    }
                    payload.push_back(s[j]);
                    j += s[j] == 0xff ? 2 : 1;
                } else if (j + 1 >= n) {
                    j = n;
                } else if (s[j + 1] == 240) {
                    if (payload.size() >= 2 && payload[0] == 44 && payload[1] == 101 && payload.size() == 6)
                        rate = true;
                    if (payload.size() >= 2 && payload[0] == 44 && payload[1] == 112)
                        purge = true;
                    // SET-CONTROL's answers for DTR, RTS, break and inbound flow are not the flow control.
                    const bool flowAnswer = payload.size() == 3 && payload[1] == 105 &&
                                            ((payload[2] >= 1 && payload[2] <= 3) || (payload[2] >= 17 && payload[2] <= 19));
                    if (payload.size() == 3 && payload[0] == 44 && payload[1] >= 102 && payload[1] <= 105 && (payload[1] != 105 || flowAnswer))
                        lastAnswer[payload[1] - 102] = payload[2];
                    j += 2;
                    ended = true;
                } else {
                    ended = true;  // IAC and another command: the subnegotiation is dropped, the command read
                }
            }
            i = j;
        } else {
            i += 2;
        }
    }
    for (int setting = 0; setting < 4; ++setting)
        ref.framingTaken = ref.framingTaken && (lastAnswer[setting] < 0 || lastAnswer[setting] == ask.values[setting]);
    return ref;
}

// Bytes that matter to telnet come often.
unsigned char telnetByte(std::mt19937_64& rng)
{
    static const unsigned char special[] = {255, 255, 255, 250, 240, 251, 252, 253, 254, 44, 101, 102, 103, 104, 105, 112, 0, 1, 2, 3, 7, 241};
    return rng() % 3 == 0 ? special[rng() % sizeof special] : static_cast<unsigned char>(rng());
}

void put(Bytes& out, std::initializer_list<unsigned char> bytes) { out.insert(out.end(), bytes); }

// A session as a server would send it: negotiation, the answers, data with escapes and
// notifications, now and then a runaway.
Bytes session(std::mt19937_64& rng)
{
    Bytes s;
    put(s, {255, 253, 44, 255, 251, 3});
    if (rng() % 4 == 0)
        for (char c : std::string("Port already in use\r\n"))
            s.push_back(static_cast<unsigned char>(c));
    put(s, {255, 250, 44, 101, 0, 0, 0x25, 0x80, 255, 240});
    // The framing's answers, mostly as asked (here 7E1 XON/XOFF), DTR and RTS among them.
    static const unsigned char framingAnswers[] = {102, 7, 103, 3, 104, 1, 105, 2, 105, 8, 105, 11};
    for (std::size_t a = 0; a < sizeof framingAnswers; a += 2) {
        if (rng() % 2)
            put(s, {255, 250, 44, framingAnswers[a], rng() % 8 ? framingAnswers[a + 1] : telnetByte(rng), 255, 240});
    }
    for (int k = int(rng() % 20); k > 0; --k)
        s.push_back(static_cast<unsigned char>(rng()));
    put(s, {255, 250, 44, 112, 1, 255, 240});
    const int parts = int(rng() % 40);
    for (int p = 0; p < parts; ++p) {
        switch (rng() % 8) {
        case 0:
            put(s, {255, 255});
            break;
        case 1:
            put(s, {255, 250, 44, 107, static_cast<unsigned char>(rng()), 255, 240});
            break;
        case 2:
            put(s, {255, static_cast<unsigned char>(251 + rng() % 4), static_cast<unsigned char>(rng())});
            break;
        case 3:
            if (rng() % 16 == 0)
                for (int k = int(rng() % 600); k > 0; --k)
                    put(s, {255, 253, static_cast<unsigned char>(rng())});
            break;
        case 4:
            if (rng() % 16 == 0) {
                put(s, {255, 250, 44});
                for (int k = int(rng() % 600); k > 0; --k)
                    s.push_back(static_cast<unsigned char>(rng() % 255));
            }
            break;
        default:
            for (int k = int(rng() % 64); k > 0; --k)
                s.push_back(static_cast<unsigned char>(rng()));
        }
    }
    return s;
}

void mutate(Bytes& s, std::mt19937_64& rng)
{
    for (int m = int(rng() % 6); m > 0; --m) {
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 4) {
        case 0:
            if (!s.empty())
                s[at] = telnetByte(rng);
            break;
        case 1:
            s.insert(s.begin() + std::ptrdiff_t(at), telnetByte(rng));
            break;
        case 2:
            if (!s.empty())
                s.erase(s.begin() + std::ptrdiff_t(at));
            break;
        default:
            if (!s.empty()) {
                const std::size_t len = std::min<std::size_t>(rng() % 32, s.size() - at);
                const Bytes piece(s.begin() + std::ptrdiff_t(at), s.begin() + std::ptrdiff_t(at + len));
                s.insert(s.begin() + std::ptrdiff_t(rng() % (s.size() + 1)), piece.begin(), piece.end());
            }
        }
    }
}

bool printable(const QString& words)
{
    if (words.size() > TelnetComPort::MAX_WORDS)
        return false;
    for (QChar c : words)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const long streams = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2217;
    std::mt19937_64 rng(seed);
    long faulted = 0;
    unsigned long long bytesFed = 0;
    for (long k = 0; k < streams; ++k) {
        Bytes stream;
        if (rng() % 3 == 0) {
            for (int len = int(rng() % 1500); len > 0; --len)
                stream.push_back(telnetByte(rng));
        } else {
            stream = session(rng);
            mutate(stream, rng);
        }
        // Half the streams ask what the sessions answer, half ask 8N1.
        const platform::SerialFraming framing =
            rng() % 2 ? platform::SerialFraming{7, platform::Parity::Even, 1, platform::FlowControl::XonXoff} : platform::SerialFraming{};
        TelnetComPort telnet(9600, framing);
        const qsizetype opening = telnet.start().size();
        QByteArray samples, reply;
        qsizetype largestReply = 0;
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t len = std::min<std::size_t>(rng() % 2 ? 1 + rng() % 8 : 1 + rng() % 700, stream.size() - at);
            reply.resize(0);
            telnet.feed(reinterpret_cast<const char*>(stream.data() + at), qsizetype(len), samples, reply);
            largestReply = std::max(largestReply, reply.size());
            at += len;
        }
        bytesFed += stream.size();
        const Reference ref = reference(stream, asked(framing));
        const Bytes got(samples.begin(), samples.end());
        const bool sameFault = ref.faulted == !telnet.fault().isEmpty();
        // The settings (59 bytes) and refusals, 3 bytes each, up to the bound.
        const bool smallReply = largestReply <= 59 + 3 * TelnetComPort::MAX_NEGOTIATIONS && opening < 32;
        const bool sameFraming = ref.framingTaken == telnet.framingTaken();
        if (got != ref.samples || !sameFault || !sameFraming || !smallReply || !printable(telnet.words())) {
            std::fprintf(stderr, "stream %ld (seed %llu): samples %zu, reference %zu, faulted %d/%d, framing taken %d/%d, reply %lld\n", k, seed,
                         got.size(), ref.samples.size(), int(!telnet.fault().isEmpty()), int(ref.faulted), int(telnet.framingTaken()),
                         int(ref.framingTaken), static_cast<long long>(largestReply));
            for (unsigned char b : stream)
                std::fprintf(stderr, "%02x", b);
            std::fprintf(stderr, "\n");
            return 1;
        }
        faulted += ref.faulted;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld streams, %llu bytes, %ld dropped at a bound, peak resident %ld KiB\n", streams, bytesFed, faulted, usage.ru_maxrss);
    return 0;
}
