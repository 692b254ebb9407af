#pragma once
// Lines of numbers as devices print them, one row a line:
//   512            1,2,3          -2.5 1e3 0x1F          a:1,b:2        A1: 512 A2: 7
//   time,temp,hum  (a line of words only names channels 1, 2, … and gives no row)
// A line ends at LF (a CR is a blank, so CR LF ends one too). The first line after start is
// dropped: it may have begun before. Parts are separated by commas, spaces and tabs; blanks around
// a comma are part of the separator, and an empty part between two commas leaves its channel
// without a value (a gap), so CSV columns stay in place; separators at the end of a line, and
// lines of nothing else, say nothing.
// A plain value is the channel of its place in the line (the k-th part channel k); "label:value"
// the channel of its label: a label seen first takes the channel of its place if no label holds
// it, else the first channel that neither a label nor a plain value of its line holds. Two parts
// landing on one channel (a plain value where a label's channel is): the last counts.
// A value is [+-] then decimal digits (".5", "1e3") or 0x and hex digits. A line is skipped and
// counted when it mixes words and values, has a label without a value or a value without a label
// before its colon, a NaN or an infinity ("nan", "inf", "infinity", or a decimal beyond a double,
// "1e999", or below its least, "1e-999"), or is longer than MAX_LINE bytes before its LF (dropped
// unread: a line is never buffered beyond that). Values and labels beyond MAX_CHANNELS channels
// are ignored, and that is said. Labels are matched on their first MAX_LABEL_BYTES bytes.

#include <QtGlobal>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/SampleFormat.h"

class ChannelHistory;

class CTextLineParser {
public:
    static constexpr int MAX_LINE = 4096;
    // Enough for MAX_LABEL_LENGTH characters of UTF-8.
    static constexpr int MAX_LABEL_BYTES = 128;

    CTextLineParser();

    // Bytes of any chunking: each complete line gives a row, a header labels, or a count.
    void Take(const unsigned char* bytes, int count, ChannelHistory& numbers);

    qint64 SkippedLines() const { return m_skipped; }
    bool ChannelsIgnored() const { return m_channelsIgnored; }
    // Mean bytes (LF included) of the first 64 lines that gave a row, then fixed; 0 before any.
    double BytesPerRow() const { return m_rowLines == 0 ? 0 : double(m_rowBytes) / double(m_rowLines); }

private:
    enum class PartKind { Gap, Value, Labelled, Word, NonFinite, Bad };
    struct Part {
        PartKind kind;
        double value;
        const char* label;  // Labelled and Word: the label's or the word's bytes
        int labelLength;
    };

    void TakeLine(const char* line, int length, ChannelHistory& numbers);
    // Splits a line into m_parts; false when it holds no part at all (blank, or separators only).
    bool Split(const char* line, int length);
    void AppendRow(ChannelHistory& numbers);
    void NameChannels(ChannelHistory& numbers);
    int ChannelOfLabel(std::string_view key, int place, unsigned plainChannels, ChannelHistory& numbers);

    bool m_started = false;
    bool m_overlong = false;  // the current line passed MAX_LINE: dropped up to its LF
    std::string m_line;       // the current line's bytes so far, at most MAX_LINE
    std::vector<Part> m_parts;
    std::array<std::string, MAX_CHANNELS> m_keys;  // each channel's label, cut to MAX_LABEL_BYTES
    qint64 m_skipped = 0;
    bool m_channelsIgnored = false;
    qint64 m_rowLines = 0;
    qint64 m_rowBytes = 0;
};
