/*
 * Turns a block of 8-bit samples into CSV text or a WAV file in memory, then writes it in one go.
 * The format is settled from the name first, so an unknown extension fails before anything is
 * built or written.
 */
#include "acquisition/SampleExport.h"

#include "acquisition/LineTiming.h"
#include "acquisition/NumberRows.h"
#include "acquisition/WavFile.h"
#include "platform/FileNames.h"
#include "platform/WholeFile.h"

ExportFormat ExportFormatForPath(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return ExportFormat::Csv;
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return ExportFormat::Wav;
    return ExportFormat::Unknown;
}

QByteArray SamplesAsCsv(const unsigned char* samples, int count, const CLineTiming& timing)
{
    QByteArray csv("sample,seconds,value\n");
    // An estimate of the bytes per line that spares repeated growth; longer lines would only make
    // the buffer grow again.
    csv.reserve(csv.size() + qsizetype(count) * 27);
    for (int i = 0; i < count; ++i) {
        csv += QByteArray::number(i);
        csv += ',';
        // Times count from the first sample passed in, which is number 0.
        csv += CsvSeconds(timing.SampleTime(i, 1000000000));
        csv += ',';
        csv += QByteArray::number(samples[i]);
        csv += '\n';
    }
    return csv;
}

namespace {

QByteArray samplesAsWav(const unsigned char* samples, int count, const CLineTiming& timing)
{
    QByteArray wav = WavHeader(timing.WavFrameRate(), quint64(count));
    wav.append(reinterpret_cast<const char*>(samples), count);
    // WAV data is padded to an even length: with 3 samples the header is given 3, and the zero
    // byte follows uncounted.
    if (WavPadding(quint64(count)))
        wav.append('\0');
    return wav;
}

}  // namespace

bool ExportSamples(const QString& path, const unsigned char* samples, int count, const CLineTiming& timing, QString* error)
{
    const ExportFormat format = ExportFormatForPath(path);
    if (format == ExportFormat::Unknown) {
        *error = QStringLiteral("%1: name it .csv or .wav").arg(platform::displayFileName(path));
        return false;
    }
    const QByteArray bytes = format == ExportFormat::Csv ? SamplesAsCsv(samples, count, timing) : samplesAsWav(samples, count, timing);
    // An empty answer means success, so *error is left untouched then.
    const QString failure = platform::writeWholeFile(path, bytes);
    if (!failure.isEmpty())
        *error = QStringLiteral("cannot write %1: %2").arg(platform::displayFileName(path), failure);
    return failure.isEmpty();
}
