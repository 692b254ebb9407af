/*
 * Formats rows of a channel history as CSV text or little-endian float frames, appended to a
 * buffer the caller owns. No state is kept between calls: a caller that writes in pieces carries
 * on the numbering through firstSample and the last values through held.
 */
#include "acquisition/NumberRows.h"

#include <QtEndian>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "acquisition/LineTiming.h"

namespace {

constexpr qint64 NANOSECONDS_PER_SECOND = 1000000000;

QByteArray csvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"'))
        return field;
    // Inner quotes are doubled before the outer pair goes on, so a"b becomes "a""b".
    field.replace("\"", "\"\"");
    return '"' + field + '"';
}

}  // namespace

QByteArray CsvSeconds(qint64 nanoseconds)
{
    // The remainder needs its leading zeros: 1041666666 splits into 1 and 41666666, which unpadded
    // would read as 1.41666666.
    return QByteArray::number(nanoseconds / NANOSECONDS_PER_SECOND) + '.' +
           QByteArray::number(nanoseconds % NANOSECONDS_PER_SECOND).rightJustified(9, '0');
}

QByteArray NumbersCsvHead(const ChannelHistory& numbers, int channels)
{
    QByteArray head("sample,seconds");
    for (int c = 0; c < channels; ++c)
        head += ',' + csvField(numbers.Label(c));
    return head + '\n';
}

void AppendNumbersCsv(QByteArray& out, const ChannelHistory& numbers, int channels, qint64 first, qint64 end, qint64 firstSample,
                      const CLineTiming& timing)
{
    // The shortest round trip of a double is at most 24 characters ("-2.2250738585072014e-308").
    char text[32];
    for (qint64 row = first; row < end; ++row) {
        // Numbering is independent of the history's row: with first 500 and firstSample 0, row 502
        // is sample 2, and its time follows from that.
        const qint64 sample = firstSample + row - first;
        out += QByteArray::number(sample);
        out += ',';
        out += CsvSeconds(timing.SampleTime(sample, NANOSECONDS_PER_SECOND));
        for (int c = 0; c < channels; ++c) {
            out += ',';
            const double value = numbers.Value(c, row);
            if (!std::isnan(value))
                out.append(text, std::to_chars(text, text + sizeof text, value).ptr - text);
        }
        out += '\n';
    }
}

void AppendFloatFrames(QByteArray& out, const ChannelHistory& numbers, int channels, qint64 first, qint64 end, std::vector<float>& held)
{
    // Entries already there keep their values; only added channels start at 0.
    held.resize(std::size_t(channels), 0.0f);
    const qsizetype at = out.size();
    // Sized once for the whole range (10 rows of 3 channels add 120 bytes), so frame stays valid
    // throughout the loop. The end must not lie before first.
    out.resize(at + (end - first) * channels * qsizetype(sizeof(float)));
    char* frame = out.data() + at;
    for (qint64 row = first; row < end; ++row) {
        for (int c = 0; c < channels; ++c, frame += sizeof(float)) {
            const double value = numbers.Value(c, row);
            // Beyond a float's range the nearest finite float: a reader expects no infinities.
            if (!std::isnan(value))
                held[std::size_t(c)] = float(std::clamp(value, double(-FLT_MAX), double(FLT_MAX)));
            qToLittleEndian(held[std::size_t(c)], frame);
        }
    }
}
