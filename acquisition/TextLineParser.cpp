/*
 * Turns a byte stream, however it is split, into rows of channel values. Take() finds the lines,
 * Split() breaks each into parts, and TakeLine() judges the line as a whole before anything is
 * stored: it is skipped and counted, names channels, or gives a row. m_keys remembers which
 * channel each label has, so a label finds its channel again in later lines, wherever it stands in
 * them.
 */
#include "acquisition/TextLineParser.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "acquisition/ChannelHistory.h"

namespace {

constexpr qint64 ROWS_MEASURED = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsSeparator(char c) { return c == ',' || IsBlank(c); }

bool EqualsFolded(const char* s, int n, const char* lower)
{
    const int length = int(std::strlen(lower));
    if (n != length)
        return false;
    for (int i = 0; i < n; ++i)
        if ((s[i] | 0x20) != lower[i])
            return false;
    return true;
}

// Word and Bad have different effects: a line of words names channels, while one Bad part gets the
// whole line skipped.
enum class Parsed { Value, Word, Bad };

// A part as a value: a number, a word (no number at all), or bad (a NaN, an infinity, beyond range).
Parsed ParseValue(const char* s, int n, double& value)
{
    const char* end = s + n;
    const bool negative = n > 0 && s[0] == '-';
    // The sign is taken off here because from_chars accepts no '+', and no minus before "0x".
    // "-0x10" gives -16.
    if (n > 0 && (s[0] == '-' || s[0] == '+'))
        ++s;
    const int rest = int(end - s);
    if (rest >= 3 && s[0] == '0' && (s[1] | 0x20) == 'x') {
        std::uint64_t whole = 0;
        const auto [at, error] = std::from_chars(s + 2, end, whole, 16);
        if (at != end || at == s + 2)
            return Parsed::Word;
        if (error != std::errc())
            return Parsed::Bad;
        value = negative ? -double(whole) : double(whole);
        return Parsed::Value;
    }
    // from_chars would itself accept "inf", "nan" and the second minus of "--5", so only a digit
    // or a point may lead here.
    if (rest > 0 && ((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) {
        double number = 0;
        const auto [at, error] = std::from_chars(s, end, number);
        if (at != end)
            return Parsed::Word;
        if (error != std::errc())
            return Parsed::Bad;  // beyond a double or below its least: an infinity or a lost value
        value = negative ? -number : number;
        return Parsed::Value;
    }
    if (EqualsFolded(s, rest, "nan") || EqualsFolded(s, rest, "inf") || EqualsFolded(s, rest, "infinity"))
        return Parsed::Bad;
    return Parsed::Word;
}

}  // namespace

CTextLineParser::CTextLineParser() { m_line.reserve(MAX_LINE); }

void CTextLineParser::Take(const unsigned char* bytes, int count, ChannelHistory& numbers)
{
    const char* p = reinterpret_cast<const char*>(bytes);
    const char* const end = p + std::max(count, 0);
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* const stop = lf ? lf : end;
        if (!m_started) {
            m_started = lf != nullptr;
        } else if (!m_overlong) {
            const std::size_t length = std::size_t(stop - p);
            // Tested before the append, so the buffer stays within the limit: 4000 bytes held and
            // 97 more make 4097, and the line is dropped.
            if (m_line.size() + length > std::size_t(MAX_LINE)) {
                m_overlong = true;
                m_line.clear();
            } else if (lf && m_line.empty()) {
                TakeLine(p, int(length), numbers);  // whole in this chunk: read in place
            } else {
                m_line.append(p, length);
                if (lf) {
                    TakeLine(m_line.data(), int(m_line.size()), numbers);
                    m_line.clear();
                }
            }
        }
        // Also reached in the chunk where the line became too long, so such a line is counted
        // once, at its LF.
        if (lf && m_overlong) {
            m_overlong = false;
            ++m_skipped;
        }
        p = lf ? lf + 1 : end;
    }
}

void CTextLineParser::TakeLine(const char* line, int length, ChannelHistory& numbers)
{
    if (!Split(line, length))
        return;
    bool words = false, values = false;
    for (const Part& part : m_parts) {
        if (part.kind == PartKind::Bad) {
            ++m_skipped;
            return;
        }
        words = words || part.kind == PartKind::Word;
        values = values || part.kind == PartKind::Value || part.kind == PartKind::Labelled;
    }
    if (words && values) {
        ++m_skipped;
        return;
    }
    if (words) {
        NameChannels(numbers);
        return;
    }
    AppendRow(numbers);
    if (m_rowLines < ROWS_MEASURED) {
        ++m_rowLines;
        m_rowBytes += length + 1;
    }
}

// The parts point into the caller's line, so they are good only while its bytes stay in place.
bool CTextLineParser::Split(const char* line, int length)
{
    m_parts.clear();
    bool any = false;
    bool fieldHasPart = false;  // since the last comma
    int i = 0;
    while (true) {
        while (i < length && IsBlank(line[i]))
            ++i;
        if (i == length)
            break;
        if (line[i] == ',') {
            // In "1,,3" the first comma closes the field of the 1 and the second finds an empty
            // field, so the 3 stays at the third place.
            if (!fieldHasPart)
                m_parts.push_back({PartKind::Gap, 0, nullptr, 0});
            fieldHasPart = false;
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && !IsSeparator(line[i]))
            ++i;
        fieldHasPart = true;
        any = true;
        const char* const word = line + start;
        const int wordLength = i - start;
        const char* const colon = static_cast<const char*>(std::memchr(word, ':', std::size_t(wordLength)));
        Part part{PartKind::Word, 0, word, wordLength};
        if (!colon) {
            const Parsed parsed = ParseValue(word, wordLength, part.value);
            part.kind = parsed == Parsed::Value ? PartKind::Value : parsed == Parsed::Word ? PartKind::Word : PartKind::Bad;
            m_parts.push_back(part);
            continue;
        }
        part.labelLength = int(colon - word);
        const char* value = colon + 1;
        int valueLength = int(word + wordLength - value);
        if (valueLength == 0) {  // "A1: 512": the value is the next run after blanks
            while (i < length && IsBlank(line[i]))
                ++i;
            value = line + i;
            while (i < length && !IsSeparator(line[i]))
                ++i;
            valueLength = int(line + i - value);
        }
        // An empty value, as in "A1:,5", parses as a word and so makes the part Bad. So does a
        // second colon: "a:b:1" has the value "b:1".
        part.kind = part.labelLength > 0 && ParseValue(value, valueLength, part.value) == Parsed::Value ? PartKind::Labelled : PartKind::Bad;
        m_parts.push_back(part);
    }
    // Gaps alone leave this false, so a line such as ",," is neither a row nor a skipped line.
    return any;
}

void CTextLineParser::AppendRow(ChannelHistory& numbers)
{
    double values[MAX_CHANNELS];
    // NaN marks a channel the line gave no value for. ParseValue() returns no NaN as a value, so
    // the two cannot be mixed up.
    std::fill(std::begin(values), std::end(values), std::numeric_limits<double>::quiet_NaN());
    int count = 0;
    unsigned plainChannels = 0;  // the channels plain values of this line fill
    // Gathered before any label is placed, because a label may stand ahead of the plain values
    // whose channels it must leave free.
    for (int place = 0; place < std::min(int(m_parts.size()), MAX_CHANNELS); ++place)
        if (m_parts[std::size_t(place)].kind == PartKind::Value)
            plainChannels |= 1u << place;
    for (int place = 0; place < int(m_parts.size()); ++place) {
        const Part& part = m_parts[std::size_t(place)];
        int channel = place;
        if (part.kind == PartKind::Gap)
            continue;
        if (part.kind == PartKind::Labelled) {
            const std::string_view key(part.label, std::size_t(std::min(part.labelLength, MAX_LABEL_BYTES)));
            channel = ChannelOfLabel(key, place, plainChannels, numbers);
        }
        if (channel < 0 || channel >= MAX_CHANNELS) {
            m_channelsIgnored = true;
            continue;
        }
        values[channel] = part.value;
        // The row reaches up to the highest channel filled: gaps below it stay NaN, gaps after it
        // are left off.
        count = std::max(count, channel + 1);
    }
    if (count > 0)
        numbers.AppendRow(values, count);
}

// An empty key means a free channel; -1 means none is left for a new label. If "a" holds channel
// 0, the line "b:1,5" finds b's own place taken and channel 1 meant for the 5, so b gets channel
// 2.
int CTextLineParser::ChannelOfLabel(std::string_view key, int place, unsigned plainChannels, ChannelHistory& numbers)
{
    for (int c = 0; c < MAX_CHANNELS; ++c)
        if (m_keys[std::size_t(c)] == key)
            return c;
    int channel = place < MAX_CHANNELS && m_keys[std::size_t(place)].empty() ? place : -1;
    for (int c = 0; c < MAX_CHANNELS && channel < 0; ++c)
        if (m_keys[std::size_t(c)].empty() && !(plainChannels & 1u << c))
            channel = c;
    if (channel >= 0) {
        m_keys[std::size_t(channel)].assign(key);
        numbers.SetLabel(channel, QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    return channel;
}

// A gap keeps its channel's old label: "time,,hum" names channels 0 and 2. The keys are cut as in
// AppendRow(), so a later "time:5" finds channel 0.
void CTextLineParser::NameChannels(ChannelHistory& numbers)
{
    for (int place = 0; place < int(m_parts.size()); ++place) {
        const Part& part = m_parts[std::size_t(place)];
        if (part.kind != PartKind::Word)
            continue;
        if (place >= MAX_CHANNELS) {
            m_channelsIgnored = true;
            continue;
        }
        std::string& key = m_keys[std::size_t(place)];
        key.assign(part.label, std::size_t(std::min(part.labelLength, MAX_LABEL_BYTES)));
        numbers.SetLabel(place, QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
}
