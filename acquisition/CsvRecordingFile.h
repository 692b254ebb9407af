#pragma once
// A recording's CSV file: lines appended as they come, put on the disk at every header update.
// A CSV has no header that counts, so what a crash leaves is every line appended before the last
// update (and perhaps more, the last of them cut short).

#include "acquisition/RecordingFile.h"
#include "platform/OutputFile.h"

class CCsvRecordingFile final : public CRecordingFile {
public:
    CCsvRecordingFile() = default;
    ~CCsvRecordingFile() override { Close(); }
    CCsvRecordingFile(const CCsvRecordingFile&) = delete;
    CCsvRecordingFile& operator=(const CCsvRecordingFile&) = delete;

    // Creates (or empties) the regular file.
    bool Open(const QString& path);
    bool Append(const unsigned char* bytes, qint64 count) override;
    bool UpdateHeader() override;
    bool Close() override;

    bool IsRemoved() const override { return m_file.isOpen() && m_file.isRemoved(); }
    quint64 DataBytes() const override { return m_dataBytes; }
    quint64 HeaderBytes() const override { return m_syncedBytes; }
    QString FileName() const override { return m_file.path(); }
    QString ErrorString() const override { return m_error; }

private:
    bool Failed();

    platform::OutputFile m_file;
    quint64 m_dataBytes = 0;
    quint64 m_syncedBytes = 0;
    QString m_error;
};
