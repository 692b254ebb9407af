#pragma once
// The recent files as the File menu offers them: the list behind its numbered items (most recent
// first, at most as many as the program keeps), the items' texts, and opening one. How the list
// is kept in the settings and shortened for the menu: RecentFileList.h.

#include <QSettings>
#include <QStringList>

#include "framework/AfxTypes.h"

class CAppServices;
class CCmdUI;
class CFrameWnd;

class CRecentFileMenu {
public:
    // Reads at most maxEntries entries. With none the program keeps no list: nothing is added
    // to it or written.
    void Load(QSettings& settings, int maxEntries);
    void Save(QSettings& settings) const;
    const QStringList& Files() const { return m_files; }

    // Each answers whether the list changed, so that it can be written at once.
    bool Add(const QString& path);
    // Opens the file of item nID through app; a file that does not open leaves the list.
    bool Open(UINT nID, CAppServices& app);

    // Shows the entries as the frame's numbered items, each no wider than half the frame's
    // screen; without entries the first item shows its own text, disabled.
    void UpdateMenu(CFrameWnd& frame, CCmdUI* pCmdUI) const;

private:
    QStringList m_files;
    int m_nMaxEntries = 0;
};
