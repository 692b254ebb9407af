#pragma once
// The standard command line: a file to open and the switches "p", "pt", "dde", "Unregister",
// "Unregserver" and "Embedding". A switch begins with "-"; anything else, "/..." included, is a
// path. Switch names are matched without regard to case; unknown switches are ignored.

#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister } m_nShellCommand = FileNew;

    virtual ~CCommandLineInfo() = default;
    // Called for each argument in order; bFlag is true for a switch, given without its "-".
    virtual void ParseParam(const QString& param, bool bFlag, bool bLast);

    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    bool m_bRunEmbedded = false;
};
