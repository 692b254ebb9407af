#pragma once
// CArchive: the stream a document loads from or stores to.

#include <QIODevice>

#include "framework/FileException.h"

class CArchive {
public:
    enum Mode { load, store };

    CArchive(QIODevice* device, Mode mode, const QString& fileName) : m_device(device), m_mode(mode), m_fileName(fileName) {}

    bool IsLoading() const { return m_mode == load; }

    // Copies up to nMax bytes; fewer only at the end of the file. A failing read throws
    // CFileException instead of returning a short count.
    UINT Read(void* lpBuf, UINT nMax);
    // Writes all bytes or throws CFileException.
    void Write(const void* lpBuf, UINT nCount);

private:
    QIODevice* m_device;
    Mode m_mode;
    QString m_fileName;
};
