/*
 * Stands between the stored recent files and the numbered menu items. Load comes first, since the
 * maximum starts at 0 and Add and Save do nothing until it is positive. Add and Open change the
 * list in memory and report it, leaving the saving to the caller; UpdateMenu sets every numbered
 * item from the list.
 */
#include "framework/RecentFileMenu.h"

#include <QAction>
#include <QApplication>
#include <QScreen>

#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"

namespace {
// A recent-file entry takes at most this share of the screen's width.
constexpr int MRU_SCREEN_WIDTH_DIVISOR = 2;
}  // namespace

void CRecentFileMenu::Load(QSettings& settings, int maxEntries)
{
    m_nMaxEntries = maxEntries;
    m_files = AfxReadRecentFiles(settings, m_nMaxEntries);
}

void CRecentFileMenu::Save(QSettings& settings) const
{
    if (m_nMaxEntries > 0)
        AfxWriteRecentFiles(settings, m_files);
}

bool CRecentFileMenu::Add(const QString& path)
{
    if (m_nMaxEntries <= 0)
        return false;
    const QStringList before = m_files;
    AfxAddRecentFile(m_files, path, m_nMaxEntries);
    return m_files != before;
}

bool CRecentFileMenu::Open(UINT nID, CAppServices& app)
{
    const int index = int(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_files.size())
        return false;
    // A copy, so the path stays valid if opening the file reorders the list through Add.
    const QString path = m_files[index];
    // Just a failed open takes the path out, by value because its index may have changed
    // meanwhile.
    return !app.OpenDocumentFile(path) && m_files.removeAll(path) > 0;
}

void CRecentFileMenu::UpdateMenu(CFrameWnd& frame, CCmdUI* pCmdUI) const
{
    const QFontMetrics metrics(QApplication::font("QMenu"));
    const QScreen* screen = frame.GetSafeWidget()->screen();
    const int maxWidth = (screen ? screen->availableGeometry().width() : 640) / MRU_SCREEN_WIDTH_DIVISOR;
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
        QAction* action = frame.GetCommandAction(id);
        const int index = int(id - ID_FILE_MRU_FILE1);
        if (index < m_files.size()) {
            action->setText(AfxRecentFileMenuText(index, m_files[index], metrics, maxWidth));
            action->setVisible(true);
            action->setEnabled(true);
        } else if (id == ID_FILE_MRU_FILE1) {
            // The first item stays as a placeholder; its own text comes from the property, as an
            // earlier entry may have replaced it.
            action->setText(action->property("afxMenuText").toString());
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    // With an empty list this disables the placeholder, whose enabled state the loop leaves alone.
    pCmdUI->Enable(!m_files.isEmpty());
}
