/*
 * Turns a range of rows from a channel history into a complete CSV or float WAV file in memory and
 * writes it to a path. ExportNumbers settles the format from the name, lets NumbersAsCsv or
 * NumbersAsWav build the bytes, and hands them to platform::writeWholeFile in one go. Both
 * builders first narrow the range to the rows the history holds.
 */
#include "acquisition/NumberExport.h"

#include <algorithm>

#include "acquisition/LineTiming.h"
#include "acquisition/NumberRows.h"
#include "acquisition/SampleExport.h"
#include "acquisition/WavFile.h"
#include "platform/FileNames.h"
#include "platform/WholeFile.h"

namespace {

int exportedChannels(const ChannelHistory& numbers) { return std::max(1, numbers.Channels()); }

// The end is clamped against the already clamped first, so the range is never reversed: with rows
// 100 to 200 held, 50..150 gives 100..150 and 250..300 gives the empty 200..200.
std::pair<qint64, qint64> heldRows(const ChannelHistory& numbers, qint64 first, qint64 end)
{
    first = std::clamp(first, numbers.Begin(), numbers.End());
    return {first, std::clamp(end, first, numbers.End())};
}

}  // namespace

QByteArray NumbersAsCsv(const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing)
{
    const int channels = exportedChannels(numbers);
    const auto [from, to] = heldRows(numbers, first, end);
    QByteArray csv = NumbersCsvHead(numbers, channels);
    AppendNumbersCsv(csv, numbers, channels, from, to, 0, timing);
    return csv;
}

QByteArray NumbersAsWav(const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing)
{
    const WavFormat format{true, exportedChannels(numbers)};
    const auto [from, to] = heldRows(numbers, first, end);
    QByteArray frames;
    // Starts empty, so a channel reads 0 until its first value inside the exported range, even if
    // earlier rows had one.
    std::vector<float> held;
    AppendFloatFrames(frames, numbers, format.channels, from, to, held);
    return WavHeader(timing.WavFrameRate(), quint64(frames.size()), format) + frames;
}

bool ExportNumbers(const QString& path, const ChannelHistory& numbers, qint64 first, qint64 end, const CLineTiming& timing, QString* error)
{
    const ExportFormat format = ExportFormatForPath(path);
    if (format == ExportFormat::Unknown) {
        *error = QStringLiteral("%1: name it .csv or .wav").arg(platform::displayFileName(path));
        return false;
    }
    const QByteArray bytes = format == ExportFormat::Csv ? NumbersAsCsv(numbers, first, end, timing) : NumbersAsWav(numbers, first, end, timing);
    const QString failure = platform::writeWholeFile(path, bytes);
    if (!failure.isEmpty())
        *error = QStringLiteral("cannot write %1: %2").arg(platform::displayFileName(path), failure);
    return failure.isEmpty();
}
