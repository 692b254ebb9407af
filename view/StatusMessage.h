#pragma once
// What the message pane says while no prompt shows: the line's state ("Ready" when it is fine),
// then whether the picture is held ("Frozen", "Stopped", "Waiting for trigger") and what the
// recording holds.

#include <QString>
#include <optional>

class CLineRecorder;

// Empty when there is nothing to say but "Ready". decoding follows the line's problem.
QString IdleMessage(const QString& lineProblem, const QString& picture, const QString& recording, const QString& decoding = {});

// What decoding numbers left out: "12 lines skipped", "channels beyond 8 ignored", both joined
// by ", ", or nothing.
QString DecodingMessage(qint64 skippedLines, bool channelsIgnored);

// "Disconnected - showing capture.bin; Line > Connect (Ctrl+D) to read COM1 again", or without
// the capture when none was opened.
QString DisconnectedMessage(const QString& capture, const QString& portName);

// "Recording line.wav: 12.3 kB" (what the files' headers count; "Recording line-2.wav (the rate
// changed: 11520 samples a second): 0 bytes" once the line's rate changed), why the last recording
// stopped, or nothing. Made anew only when one of those changed: the view asks at every tick of the
// line, the count changes about once a second.
class CRecordingState {
public:
    const QString& Text(const CLineRecorder& recorder);

private:
    struct Source {
        bool recording = false;
        QString file;
        quint64 saved = 0;
        quint32 framesPerSecond = 0;
        bool rateChanged = false;
        QString failure;
        bool operator==(const Source&) const = default;
    };

    std::optional<Source> m_source;
    QString m_text;
};
