/*
 * Builds the message pane's texts from parts that are left out when they have nothing to say. The
 * free functions work from their arguments alone, while CRecordingState remembers the recorder's
 * last values and rebuilds its text only when they differ.
 */
#include "view/StatusMessage.h"

#include <QLocale>
#include <QStringList>

#include "acquisition/LineRecorder.h"
#include "acquisition/PrintableText.h"
#include "acquisition/SampleFormat.h"
#include "platform/FileNames.h"

QString IdleMessage(const QString& lineProblem, const QString& picture, const QString& recording, const QString& decoding)
{
    // The order of the parts is the order on screen, which differs from the parameters': decoding
    // comes before picture. With all four empty the result is empty.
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

const QString& CRecordingState::Text(const CLineRecorder& recorder)
{
    // Only the fields that the present state shows are filled in. The others keep their defaults,
    // so a change in them causes no rebuild.
    Source source;
    source.recording = recorder.IsRecording();
    if (source.recording) {
        source.file = recorder.CurrentFile();
        source.saved = recorder.BytesSaved();
        source.framesPerSecond = recorder.FramesPerSecond();
        source.rateChanged = recorder.RateChanged();
    } else {
        source.failure = recorder.Failure();
    }
    // m_source is empty before the first call and equals no Source, so that call always builds the
    // text. The reference returned is to m_text, which a later call may change.
    if (source == m_source)
        return m_text;
    m_source = source;
    if (source.recording) {
        // The C locale and SI units give the same text on every machine: 12300 bytes read "12.3
        // kB".
        const QString saved = QLocale::c().formattedDataSize(qint64(source.saved), 1, QLocale::DataSizeSIFormat);
        const QString file = PrintableText(platform::displayFileName(platform::fileTitle(source.file)));
        m_text = source.rateChanged ? QStringLiteral("Recording %1 (the rate changed: %2 samples a second): %3")
                                          .arg(file, QString::number(source.framesPerSecond), saved)
                                    : QStringLiteral("Recording %1: %2").arg(file, saved);
    } else if (!source.failure.isEmpty()) {
        m_text = QStringLiteral("Recording stopped: %1").arg(PrintableText(source.failure));
    } else {
        m_text.clear();
    }
    return m_text;
}
