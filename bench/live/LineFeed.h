#pragma once
// Bytes into a pseudo-terminal at a serial line's rate, in chunks of a fixed period: random, or a
// sine as the demo sends it. Chunk k carries what the rate owes by k periods after the first, so
// the chunk sizes are known ahead and late wake-ups never drift.

#include <optional>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "PseudoTerminal.h"

namespace bench {

// Random: values drawn evenly from low..high. Sine: from the middle up to high, down to low and
// back in 200 samples (the demo's), every period sampled alike. SlidingSine: the same in 200.37
// samples, so the samples fall elsewhere on each period, as a device's clock has it.
// TextPair: lines "123,456\r\n" as a device prints two channels. TextEight: lines of eight
// channels "v1,v2,…,v8\r\n", each a sine of 200 lines in whole numbers 100..900, an eighth of a
// period apart. Text ignores low and high.
enum class Wave { Random, Sine, SlidingSine, TextPair, TextEight };

class LineFeed {
public:
    LineFeed(PseudoTerminal& line, double periodMs, unsigned char low = 0x10, unsigned char high = 0xF0, double bytesPerSecond = 960,
             Wave wave = Wave::Random);

    Clock::time_point nextDue() const;
    // Where the last byte of the next chunk stands in the stream (0 is the first byte sent).
    long long nextChunkLastIndex() const;
    // Sends the next chunk now, its last byte replaced by `last` when given. A chunk the reader
    // left more than 4000 bytes behind is dropped, as a line with nobody listening loses it.
    void send(std::optional<unsigned char> last = {});
    // Sends each chunk at its time for the next ms milliseconds.
    void run(double ms);
    long long dropped() const { return m_dropped; }

private:
    long long owedAfter(long long chunks) const;
    // The next count bytes of the text wave's lines, which run on from chunk to chunk.
    void fillText(unsigned char* bytes, size_t count);

    PseudoTerminal& m_line;
    double m_periodMs;
    double m_bytesPerSecond;
    Wave m_wave;
    unsigned char m_low, m_high;
    std::uniform_int_distribution<int> m_value;
    std::mt19937 m_random{20261217};
    Clock::time_point m_start;
    long long m_chunks = 0;
    long long m_dropped = 0;
    std::string m_text;  // the current line's bytes not yet sent
    long long m_lines = 0;
};

}  // namespace bench
