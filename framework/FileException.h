#pragma once
// A file error with its cause, reported with the standard texts.

#include <QString>

#include "framework/AfxTypes.h"

class CFileException {
public:
    enum Cause { none, genericException, fileNotFound, accessDenied, sharingViolation, diskFull };

    CFileException(Cause cause = none, const QString& fileName = {}) : m_cause(cause), m_strFileName(fileName) {}

    static Cause CauseFromErrno(int error);
    // The exception for a write that failed with errno as it stands: never without a cause.
    static CFileException FromFailedWrite(const QString& fileName);

    // The string identifier of the message that reports this cause.
    UINT MessageId() const;
    // The message with the file's full path in place of "%1".
    QString Message() const;

    Cause m_cause;
    QString m_strFileName;
};
