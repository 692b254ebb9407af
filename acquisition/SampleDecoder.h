#pragma once
// The line's bytes turned into rows of numbers in the format chosen for it: code over bytes, no
// I/O, fed in chunks of any size (a number, a line or a frame may be split anywhere).

#include <QString>
#include <memory>

#include "acquisition/ChannelHistory.h"
#include "acquisition/SampleFormat.h"

class CTextLineParser;
class CBinarySampleParser;

class CSampleDecoder {
public:
    CSampleDecoder();
    ~CSampleDecoder();

    // Starts over in this format: nothing pending, counts at zero. Bytes decodes nothing.
    void Configure(const SampleFormatSettings& settings);
    const SampleFormatSettings& Settings() const { return m_settings; }

    // Decodes bytes into rows (and labels) of numbers.
    void Take(const unsigned char* bytes, int count, ChannelHistory& numbers);

    // Binary formats: the next byte received is dropped, so frames begin one byte later.
    void SkipByte();
    // Bytes dropped by SkipByte so far, modulo a frame: 0 .. frame size - 1 (0 in text).
    int Alignment() const;

    // Text: lines that did not parse (or were over 4 KiB, or held NaN or infinities), skipped.
    qint64 SkippedLines() const;
    // Text: whether some line held more than MAX_CHANNELS values (the rest were ignored).
    bool ChannelsIgnored() const;
    // The line's bytes a row takes: a frame in binary formats; in text the mean of the first 64
    // lines that gave a row (0 before any); 0 in bytes.
    double BytesPerRow() const;

private:
    SampleFormatSettings m_settings;
    std::unique_ptr<CTextLineParser> m_text;
    std::unique_ptr<CBinarySampleParser> m_binary;
};

// The decoder of the program's line, feeding ReceivedNumbers() as bytes are appended to the store.
CSampleDecoder& LineDecoder();
// Chooses the line's format: the decoder starts over and ReceivedNumbers() is cleared.
void StartNumbers(const SampleFormatSettings& settings);
