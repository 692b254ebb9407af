/*
 * Translates errno values into a small set of causes, and each cause into the message shown to the
 * user. Several errno values share one cause, and whatever is not listed ends up as the generic
 * one.
 */
#include "framework/FileException.h"

#include <cerrno>

#include "framework/AfxIds.h"
#include "framework/Strings.h"
#include "platform/FileNames.h"

CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT:
    case ENOTDIR:
    case ELOOP: return fileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return accessDenied;
    case EAGAIN:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

CFileException CFileException::FromFailedWrite(const QString& fileName)
{
    // errno is read first, before another call can change it. ENOSPC gives diskFull, while 0 would
    // give none and is raised to genericException, since the write did fail.
    const Cause cause = CauseFromErrno(errno);
    return CFileException(cause == none ? genericException : cause, fileName);
}

UINT CFileException::MessageId() const
{
    switch (m_cause) {
    case fileNotFound: return AFX_IDP_FILE_NOT_FOUND;
    case accessDenied: return AFX_IDP_FILE_ACCESS_DENIED;
    case sharingViolation: return AFX_IDP_FILE_SHARING;
    case diskFull: return AFX_IDP_FILE_DISKFULL;
    default: return AFX_IDP_FILE_GENERIC;
    }
}

QString CFileException::Message() const { return AfxLoadString(MessageId()).arg(platform::displayFileName(m_strFileName)); }
