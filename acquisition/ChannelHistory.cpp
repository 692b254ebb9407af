/*
 * Keeps the latest rows of numbers in one ring per channel, with row r at index r %
 * HISTORY_CAPACITY. m_end counts the rows appended since the last Clear, and the range that Value
 * answers for follows from it. Each channel is also offered as a SampleSeries, a view that reads
 * through its history and so must not outlive it. A new generation number tells readers that the
 * row numbers started over.
 */
#include "acquisition/ChannelHistory.h"

#include <cmath>
#include <limits>

#include "acquisition/PrintableText.h"

class ChannelHistory::Series final : public SampleSeries {
public:
    Series(const ChannelHistory& history, int channel) : m_history(history), m_channel(channel) {}
    qint64 Begin() const override { return m_history.Begin(); }
    qint64 End() const override { return m_history.End(); }
    double Value(qint64 index) const override { return m_history.Value(m_channel, index); }
    quint64 Generation() const override { return m_history.Generation(); }

private:
    const ChannelHistory& m_history;
    int m_channel;
};

ChannelHistory::ChannelHistory() : m_generation(NewSeriesGeneration()) { MakeSeries(); }

ChannelHistory::ChannelHistory(const ChannelHistory& other)
    : m_values(other.m_values), m_labels(other.m_labels), m_channels(other.m_channels), m_end(other.m_end), m_generation(other.m_generation)
{
    // A view refers to the history it was made for, so a copy makes its own instead of sharing
    // those of other.
    MakeSeries();
}

ChannelHistory::~ChannelHistory() = default;

ChannelHistory& ChannelHistory::operator=(const ChannelHistory& other)
{
    // m_series stays as it is: its views refer to this object and show the copied rows at once,
    // and references handed out by Channel remain valid.
    m_values = other.m_values;
    m_labels = other.m_labels;
    m_channels = other.m_channels;
    m_end = other.m_end;
    m_generation = other.m_generation;
    return *this;
}

void ChannelHistory::MakeSeries()
{
    for (int c = 0; c < MAX_CHANNELS; ++c)
        m_series[std::size_t(c)] = std::make_unique<Series>(*this, c);
}

void ChannelHistory::Clear()
{
    // An empty vector marks a channel that no row has held yet; Value answers NaN for it.
    for (std::vector<double>& values : m_values)
        values = {};
    for (QString& label : m_labels)
        label.clear();
    m_channels = 0;
    m_end = 0;
    m_generation = NewSeriesGeneration();
}

void ChannelHistory::AppendRow(const double* values, int count)
{
    count = std::min(count, MAX_CHANNELS);
    // Row HISTORY_CAPACITY lands on index 0 again and overwrites row 0, just as Begin moves on to
    // 1.
    const std::size_t at = std::size_t(m_end % HISTORY_CAPACITY);
    // A channel seen for the first time gets a whole ring of NaN, so the rows before it read as
    // gaps.
    for (int c = m_channels; c < count; ++c)
        m_values[std::size_t(c)].assign(std::size_t(HISTORY_CAPACITY), std::numeric_limits<double>::quiet_NaN());
    m_channels = std::max(m_channels, count);
    // A short row still writes to every known channel; otherwise a value from one lap earlier
    // would pass for part of this row.
    for (int c = 0; c < m_channels; ++c)
        m_values[std::size_t(c)][at] = c < count ? values[c] : std::numeric_limits<double>::quiet_NaN();
    ++m_end;
}

const SampleSeries& ChannelHistory::Channel(int c) const { return *m_series[std::size_t(c)]; }

double ChannelHistory::Value(int c, qint64 row) const
{
    const std::vector<double>& values = m_values[std::size_t(c)];
    if (values.empty() || row < Begin() || row >= m_end)
        return std::numeric_limits<double>::quiet_NaN();
    return values[std::size_t(row % HISTORY_CAPACITY)];
}

QString ChannelHistory::Label(int c) const
{
    const QString& label = m_labels[std::size_t(c)];
    return label.isEmpty() ? QStringLiteral("ch%1").arg(c + 1) : label;
}

void ChannelHistory::SetLabel(int c, const QString& label)
{
    if (c < 0 || c >= MAX_CHANNELS)
        return;
    // Cut before and after the escapes: a megabyte of control bytes stays a short label.
    m_labels[std::size_t(c)] = PrintableText(label.left(MAX_LABEL_LENGTH)).left(MAX_LABEL_LENGTH);
}

ChannelHistory& ReceivedNumbers()
{
    static ChannelHistory numbers;
    return numbers;
}
