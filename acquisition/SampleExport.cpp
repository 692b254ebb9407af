#include "acquisition/SampleExport.h"

#include <QSaveFile>

#include "acquisition/WavFile.h"

ExportFormat ExportFormatForPath(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return ExportFormat::Csv;
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return ExportFormat::Wav;
    return ExportFormat::Unknown;
}

QByteArray SamplesAsCsv(const unsigned char* samples, int count, qint32 baudRate)
{
    QByteArray csv("sample,seconds,value\n");
    csv.reserve(csv.size() + qsizetype(count) * 24);
    const double bytesPerSecond = double(baudRate) / 10;
    for (int i = 0; i < count; ++i) {
        csv += QByteArray::number(i);
        csv += ',';
        csv += QByteArray::number(i / bytesPerSecond, 'f', 6);
        csv += ',';
        csv += QByteArray::number(samples[i]);
        csv += '\n';
    }
    return csv;
}

namespace {

QByteArray samplesAsWav(const unsigned char* samples, int count, qint32 baudRate)
{
    QByteArray wav = WavHeader(WavFrameRate(baudRate), quint64(count));
    wav.append(reinterpret_cast<const char*>(samples), count);
    if (WavPadding(quint64(count)))
        wav.append('\0');
    return wav;
}

}  // namespace

bool ExportSamples(const QString& path, const unsigned char* samples, int count, qint32 baudRate, QString* error)
{
    const ExportFormat format = ExportFormatForPath(path);
    if (format == ExportFormat::Unknown) {
        *error = QStringLiteral("%1: name it .csv or .wav").arg(path);
        return false;
    }
    const QByteArray bytes = format == ExportFormat::Csv ? SamplesAsCsv(samples, count, baudRate) : samplesAsWav(samples, count, baudRate);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}
