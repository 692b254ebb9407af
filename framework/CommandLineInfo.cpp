/*
 * Sorts one argument per call into the shell command and the file and printer fields. What a plain
 * argument means depends on those before it, so calls must follow command-line order.
 */
#include "framework/CommandLineInfo.h"

void CCommandLineInfo::ParseParam(const QString& param, bool bFlag, bool)
{
    if (bFlag) {
        const auto is = [&param](const char* name) { return param.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("pt"))
            m_nShellCommand = FilePrintTo;
        else if (is("p"))
            m_nShellCommand = FilePrint;
        else if (is("Unregister") || is("Unregserver"))
            m_nShellCommand = AppUnregister;
        else if (is("dde"))
            m_nShellCommand = FileDDE;
        else if (is("Embedding"))
            m_bRunEmbedded = true;
        return;
    }
    // The first plain argument is the file; with "pt" the next three name printer, driver, port.
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
        // A command set by an earlier switch stays: "p" and then a path remains FilePrint.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo) {
        // An empty field marks the next one to fill, so an empty argument takes no place.
        if (m_strPrinterName.isEmpty())
            m_strPrinterName = param;
        else if (m_strDriverName.isEmpty())
            m_strDriverName = param;
        else if (m_strPortName.isEmpty())
            m_strPortName = param;
    }
}
