// Stands in for a device on a serial line: opens a pseudo-terminal, prints the path of its
// slave side on the first line of stdout, then feeds a waveform into it at a serial line's pace.

#include "PseudoTerminal.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Wave { Sine, Saw, Square, Random };

struct Options {
    Wave wave = Wave::Sine;
    double rate = 960;     // bytes per second: 9600 baud, 8N1
    double seconds = -1;   // negative: until a signal arrives
};

constexpr int kPeriod = 200;          // samples per period
constexpr int kLow = 0x10;
constexpr int kHigh = 0xF0;
constexpr long kTickNs = 50'000'000;  // one chunk every 50 ms
// Bytes left unread on the slave side beyond which new bytes are dropped, as a line with
// nobody listening loses them; a blocked write would also keep the demo from seeing a signal.
constexpr int kBacklogLimit = 4000;

volatile sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

void usage(std::FILE* out)
{
    std::fputs("usage: kivrel-demo [--wave=sine|saw|square|random] [--rate=BYTES_PER_SECOND]\n"
               "                   [--seconds=N]\n"
               "Prints the path of a new pseudo-terminal on the first line, then writes the\n"
               "waveform into it (default: sine, 960 bytes/s, until SIGINT or SIGTERM).\n",
               out);
}

bool parseNumber(std::string_view text, double& value)
{
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(s.c_str(), &end);
    return !s.empty() && errno == 0 && end == s.c_str() + s.size() && std::isfinite(value);
}

// Answers 0 to go on, else the exit status to end with.
int parseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view name) -> std::string_view {
            return arg.substr(name.size());
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return -1;
        }
        if (arg.starts_with("--wave=")) {
            const std::string_view v = value("--wave=");
            if (v == "sine")
                options.wave = Wave::Sine;
            else if (v == "saw")
                options.wave = Wave::Saw;
            else if (v == "square")
                options.wave = Wave::Square;
            else if (v == "random")
                options.wave = Wave::Random;
            else {
                std::fprintf(stderr, "kivrel-demo: unknown wave '%.*s'\n", int(v.size()), v.data());
                return 2;
            }
        } else if (arg.starts_with("--rate=")) {
            if (!parseNumber(value("--rate="), options.rate) || options.rate <= 0) {
                std::fprintf(stderr, "kivrel-demo: --rate needs a positive number\n");
                return 2;
            }
        } else if (arg.starts_with("--seconds=")) {
            if (!parseNumber(value("--seconds="), options.seconds) || options.seconds < 0) {
                std::fprintf(stderr, "kivrel-demo: --seconds needs a number of at least 0\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "kivrel-demo: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    return 0;
}

class Generator {
public:
    explicit Generator(Wave wave) : m_wave(wave), m_random(std::random_device{}()) {}

    unsigned char next()
    {
        const int phase = int(m_index++ % kPeriod);
        int v = kLow;
        switch (m_wave) {
        case Wave::Sine: {
            const double mid = (kLow + kHigh) / 2.0;
            const double amplitude = (kHigh - kLow) / 2.0;
            v = int(std::lround(mid + amplitude * std::sin(2 * std::numbers::pi * phase / kPeriod)));
            break;
        }
        case Wave::Saw:
            v = kLow + phase * (kHigh - kLow) / (kPeriod - 1);
            break;
        case Wave::Square:
            v = phase < kPeriod / 2 ? kHigh : kLow;
            break;
        case Wave::Random:
            v = std::uniform_int_distribution<int>(kLow, kHigh)(m_random);
            break;
        }
        return static_cast<unsigned char>(v);
    }

private:
    Wave m_wave;
    unsigned long long m_index = 0;
    std::mt19937 m_random;
};

timespec addNs(timespec t, long ns)
{
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000) {
        t.tv_nsec -= 1'000'000'000;
        ++t.tv_sec;
    }
    return t;
}

double secondsBetween(const timespec& from, const timespec& to)
{
    return double(to.tv_sec - from.tv_sec) + double(to.tv_nsec - from.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int status = parseArguments(argc, argv, options))
        return status < 0 ? 0 : status;

    // No SA_RESTART: a signal cuts the sleep short so the demo ends at once.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a reader of stdout that went away must not end the feed

    PseudoTerminal pty;
    if (!pty.isOpen()) {
        std::fprintf(stderr, "kivrel-demo: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", pty.slavePath().c_str());
    std::fflush(stdout);

    Generator generator(options.wave);
    std::vector<unsigned char> chunk;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    timespec wake = start;
    // Every tick sends what the rate owes by then, counted from the start, so rounding and late
    // wake-ups never add up to drift.
    unsigned long long sent = 0;
    unsigned long long dropped = 0;
    while (!g_stop) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        double elapsed = secondsBetween(start, now);
        const bool last = options.seconds >= 0 && elapsed >= options.seconds;
        if (last)
            elapsed = options.seconds;
        const auto due = static_cast<unsigned long long>(options.rate * elapsed);

        chunk.clear();
        for (; sent < due; ++sent)
            chunk.push_back(generator.next());
        if (!chunk.empty()) {
            const int pending = pty.pendingOnSlave();
            const std::size_t room = pending < 0 ? 0 : std::size_t(std::max(0, kBacklogLimit - pending));
            const std::size_t n = std::min(room, chunk.size());
            if (n > 0 && !pty.write(chunk.data(), n)) {
                std::fprintf(stderr, "kivrel-demo: write failed: %s\n", std::strerror(errno));
                return 1;
            }
            dropped += chunk.size() - n;
        }
        if (last)
            break;

        // After a stall (a stopped process) start ticking from now instead of racing through
        // the missed ticks; the byte count above still follows the clock.
        wake = addNs(wake, kTickNs);
        if (secondsBetween(wake, now) > 0)
            wake = addNs(now, kTickNs);
        while (!g_stop && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    if (dropped > 0)
        std::fprintf(stderr, "kivrel-demo: %llu bytes dropped while nobody read them\n", dropped);
    return 0;
}
