#include "view/StatusMessage.h"

#include <QLocale>
#include <QStringList>

#include "acquisition/LineRecorder.h"
#include "acquisition/PrintableText.h"
#include "acquisition/SampleFormat.h"
#include "platform/FileNames.h"

QString IdleMessage(const QString& lineProblem, const QString& picture, const QString& recording, const QString& decoding)
{
    QStringList parts;
    if (!lineProblem.isEmpty())
        parts << lineProblem;
    if (!decoding.isEmpty())
        parts << decoding;
    if (!picture.isEmpty())
        parts << picture;
    if (!recording.isEmpty())
        parts << recording;
    return parts.join(QStringLiteral(" | "));
}

QString DecodingMessage(qint64 skippedLines, bool channelsIgnored)
{
    QStringList parts;
    if (skippedLines == 1)
        parts << QStringLiteral("1 line skipped");
    else if (skippedLines > 1)
        parts << QStringLiteral("%1 lines skipped").arg(skippedLines);
    if (channelsIgnored)
        parts << QStringLiteral("channels beyond %1 ignored").arg(MAX_CHANNELS);
    return parts.join(QStringLiteral(", "));
}

QString DisconnectedMessage(const QString& capture, const QString& portName)
{
    const QString connect = QStringLiteral("Line > Connect (Ctrl+D) to read %1 again").arg(portName);
    if (capture.isEmpty())
        return QStringLiteral("Disconnected; %1").arg(connect);
    return QStringLiteral("Disconnected - showing %1; %2").arg(capture, connect);
}

QString RecordingState(const CLineRecorder& recorder)
{
    if (recorder.IsRecording()) {
        const QString saved = QLocale::c().formattedDataSize(qint64(recorder.BytesSaved()), 1, QLocale::DataSizeSIFormat);
        const QString file = PrintableText(platform::displayFileName(platform::fileTitle(recorder.CurrentFile())));
        if (recorder.RateChanged())
            return QStringLiteral("Recording %1 (the rate changed: %2 samples a second): %3")
                .arg(file, QString::number(recorder.FramesPerSecond()), saved);
        return QStringLiteral("Recording %1: %2").arg(file, saved);
    }
    if (!recorder.Failure().isEmpty())
        return QStringLiteral("Recording stopped: %1").arg(PrintableText(recorder.Failure()));
    return QString();
}
