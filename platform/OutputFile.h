#pragma once
// A regular file written by its descriptor at given offsets, for files that grow and have their
// header written over (a recording). Failures keep the system's own words ("No space left on
// device"): a write cut short by a full disk is followed through to the error that ends it.

#include <QString>

namespace platform {

// Writes all of data at offset, going on after a short write until done or the system says why
// not; answers 0 or the errno.
int writeAllAt(int fd, qint64 offset, const char* data, qint64 size);

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file at path, or empties a regular file there, under its exact bytes (a name
    // that is not UTF-8 included: see FileNames.h). Anything else at path (a folder, a FIFO, a
    // device) is refused without waiting for it, and so is a FIFO that appears meanwhile.
    bool create(const QString& path);
    bool writeAt(qint64 offset, const char* data, qint64 size);
    // Waits until what was written is on the device (see FileSync.h).
    bool sync();
    // Whether the file lost its last name: removed, or its folder with it.
    bool isRemoved() const;
    bool close();
    // Removes the file under the name it was created with.
    void remove();

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // Why the last call that failed failed.
    QString errorString() const { return m_error; }

private:
    bool fail(int error);

    int m_fd = -1;
    QString m_path;
    QString m_error;
};

}  // namespace platform
