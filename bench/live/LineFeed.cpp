/*
 * Sends a flow of bytes to a pseudo-terminal in chunks on a fixed schedule. Due times and chunk
 * sizes are both worked out from the count of chunks since the start, so a late chunk does not
 * shift those after it. run() keeps the schedule by itself; a caller may instead wait for
 * nextDue() and call send().
 */
#include "LineFeed.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace bench {

namespace {
constexpr int kBacklogLimit = 4000;
}

LineFeed::LineFeed(PseudoTerminal& line, double periodMs, unsigned char low, unsigned char high, double bytesPerSecond, Wave wave)
    : m_line(line), m_periodMs(periodMs), m_bytesPerSecond(bytesPerSecond), m_wave(wave), m_low(low), m_high(high), m_value(low, high),
      m_start(Clock::now())
{
}

// Rounding the running total down, not each chunk, keeps the rate exact: 960 bytes/s in 10 ms
// chunks gives totals of 9, 19, 28, 38 and 48.
long long LineFeed::owedAfter(long long chunks) const { return (long long)(m_bytesPerSecond * double(chunks) * m_periodMs / 1000); }

Clock::time_point LineFeed::nextDue() const
{
    return m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(double(m_chunks + 1) * m_periodMs));
}

// Ask before send(), which moves on to the following chunk.
long long LineFeed::nextChunkLastIndex() const { return owedAfter(m_chunks + 1) - 1; }

void LineFeed::send(std::optional<unsigned char> last)
{
    const long long first = owedAfter(m_chunks);
    std::vector<unsigned char> chunk(size_t(owedAfter(m_chunks + 1) - first));
    // Counted before the early returns, so an empty or dropped chunk still uses up its time and
    // its indices.
    ++m_chunks;
    if (m_wave == Wave::TextPair || m_wave == Wave::TextEight) {
        fillText(chunk.data(), chunk.size());
    } else {
        for (size_t i = 0; i < chunk.size(); ++i) {
            if (m_wave == Wave::Random) {
                chunk[i] = static_cast<unsigned char>(m_value(m_random));
                continue;
            }
            const double period = m_wave == Wave::Sine ? 200 : 200.37;
            const double phase = 2 * std::numbers::pi * std::fmod(double(first + (long long)i), period) / period;
            // Swings about the middle of the range: 16 to 96 gives 56 plus or minus 40.
            chunk[i] = static_cast<unsigned char>(std::lround((m_low + m_high) / 2.0 + (m_high - m_low) / 2.0 * std::sin(phase)));
        }
    }
    if (chunk.empty())
        return;
    if (last)
        chunk.back() = *last;
    const int pending = m_line.pendingOnSlave();
    if (pending < 0 || pending + int(chunk.size()) > kBacklogLimit) {
        m_dropped += (long long)chunk.size();
        return;
    }
    if (!m_line.write(chunk.data(), chunk.size()))
        fail("write to the pseudo-terminal failed");
}

// What is left of a text line stays in m_text for the next chunk, so lines may be split between
// chunks.
void LineFeed::fillText(unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_text.empty()) {
            if (m_wave == Wave::TextPair) {
                m_text = "123,456\r\n";
            } else {
                for (int c = 0; c < 8; ++c) {
                    // The eight values lie an eighth of a turn apart and repeat after 200 lines;
                    // the first line starts 500,783,900.
                    const double phase = 2 * std::numbers::pi * (double(m_lines % 200) / 200 + c / 8.0);
                    m_text += std::to_string(std::lround(500 + 400 * std::sin(phase))) + (c < 7 ? "," : "\r\n");
                }
            }
            ++m_lines;
        }
        bytes[i] = static_cast<unsigned char>(m_text.front());
        m_text.erase(0, 1);
    }
}

void LineFeed::run(double ms)
{
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    while (nextDue() <= end) {
        std::this_thread::sleep_until(nextDue());
        send();
    }
    std::this_thread::sleep_until(end);
}

}  // namespace bench
