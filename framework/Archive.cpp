/*
 * Moves bytes between a caller's buffer and the device, turning device failures into
 * CFileException.
 */
#include "framework/Archive.h"

#include <cerrno>


UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    // A device may deliver fewer bytes than asked, so reading goes on until nMax or a read of 0.
    while (done < nMax) {
        const qint64 n = m_device->read(out + done, nMax - done);
        if (n < 0)
            throw CFileException(CFileException::genericException, m_fileName);
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nCount)
{
    // Cleared so that an errno left by an earlier call cannot be taken for this failure.
    errno = 0;
    if (m_device->write(static_cast<const char*>(lpBuf), nCount) != qint64(nCount))
        throw CFileException::FromFailedWrite(m_fileName);
}
