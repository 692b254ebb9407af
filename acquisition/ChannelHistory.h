#pragma once
// Numbers received in a format other than bytes, kept per channel beside the byte history: rows
// numbered from the first, each a sample of every channel, the last HISTORY_CAPACITY rows kept.
// A channel a row says nothing of holds NaN there (drawn as a gap, written as nothing).

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "acquisition/SampleFormat.h"
#include "acquisition/SampleHistory.h"

// Labels are kept printable and at most this long.
inline constexpr int MAX_LABEL_LENGTH = 32;

class ChannelHistory {
public:
    ChannelHistory();
    ChannelHistory(const ChannelHistory& other);
    // Where Series is complete: a copy can then end anywhere.
    ~ChannelHistory();
    ChannelHistory& operator=(const ChannelHistory& other);

    // Forgets rows, channels and labels: the next row is row 0 (a new generation).
    void Clear();
    // One row: values[c] for channels 0..count-1 (count at most MAX_CHANNELS; more are ignored),
    // NaN for the channels beyond count that rows before had.
    void AppendRow(const double* values, int count);

    // The channels any row held so far, 0..MAX_CHANNELS.
    int Channels() const { return m_channels; }
    // Channel c < MAX_CHANNELS as a series (empty until a row holds it).
    const SampleSeries& Channel(int c) const;
    double Value(int c, qint64 row) const;

    // The label given to channel c, or "ch1".."ch8" while it has none.
    QString Label(int c) const;
    bool HasLabel(int c) const { return !m_labels[std::size_t(c)].isEmpty(); }
    // Sets channel c's label, made printable and cut at MAX_LABEL_LENGTH characters.
    void SetLabel(int c, const QString& label);

    qint64 Begin() const { return m_end > HISTORY_CAPACITY ? m_end - HISTORY_CAPACITY : 0; }
    qint64 End() const { return m_end; }
    quint64 Generation() const { return m_generation; }

private:
    class Series;
    void MakeSeries();

    std::array<std::vector<double>, MAX_CHANNELS> m_values;  // each HISTORY_CAPACITY once used
    std::array<QString, MAX_CHANNELS> m_labels;
    std::array<std::unique_ptr<Series>, MAX_CHANNELS> m_series;
    int m_channels = 0;
    qint64 m_end = 0;
    quint64 m_generation;
};

// The numbers of the program's line, fed as its bytes are (see SampleDecoder.h).
ChannelHistory& ReceivedNumbers();
