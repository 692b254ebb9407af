/*
 * Moves a document between memory and its file, and keeps path, title and modified flag in step
 * with the outcome. Loading opens the file first and empties the document only when that worked;
 * storing goes through QSaveFile, and DoSave adopts a new path only after the store succeeded.
 * Both directions run the virtual Serialize and turn a CFileException into a message box and a
 * FALSE result. Title changes and destruction are passed on to the registered observers, which the
 * document does not own.
 */
#include "framework/Document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/DocumentObserver.h"
#include "platform/FileNames.h"
#include "platform/LockedReadFile.h"

const CRuntimeClass CDocument::classCDocument = {"CDocument", nullptr, &CObject::classCObject};

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (CDocumentObserver* observer : m_observers)
        observer->OnDocumentDestroyed();
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const QString& path, BOOL bAddToMRU)
{
    // Made absolute before it is stored, so the title, the recent-file entry and later saves all
    // start from the same full path.
    m_strPathName = platform::absolutePath(path);
    SetTitle(platform::displayFileName(platform::fileTitle(m_strPathName)));
    CAppServices* app = AfxGetAppServices();
    if (bAddToMRU && app)
        app->AddToRecentFileList(m_strPathName);
}

void CDocument::UpdateFrameCounts()
{
    for (CDocumentObserver* observer : m_observers)
        observer->OnDocumentTitleChanged();
}

void CDocument::AddObserver(CDocumentObserver* pObserver) { m_observers.push_back(pObserver); }

void CDocument::RemoveObserver(CDocumentObserver* pObserver)
{
    // Takes out every entry equal to pObserver; one that was not registered changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver), m_observers.end());
}

BOOL CDocument::SaveModified() { return TRUE; }

// The title is left alone here: CDocTemplate sets the default title before it calls this.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

std::unique_ptr<QIODevice> CDocument::GetFile(const QString& path, CFileException* error)
{
    platform::ReadOpenFailure failure;
    std::unique_ptr<QIODevice> file = platform::openLockedForReading(path, &failure);
    // The reason for the failure becomes a cause that has a message of its own. Just the
    // SystemError case carries an errno value to translate; None leaves *error untouched.
    switch (failure.reason) {
    case platform::ReadOpenFailure::None:
        break;
    case platform::ReadOpenFailure::SystemError:
        *error = CFileException(CFileException::CauseFromErrno(failure.systemError), path);
        break;
    case platform::ReadOpenFailure::Folder:
        *error = CFileException(CFileException::accessDenied, path);
        break;
    case platform::ReadOpenFailure::Locked:
        *error = CFileException(CFileException::sharingViolation, path);
        break;
    case platform::ReadOpenFailure::NotRegularFile:
    case platform::ReadOpenFailure::Unreadable:
        *error = CFileException(CFileException::genericException, path);
        break;
    }
    return file;
}

BOOL CDocument::OnOpenDocument(const QString& path)
{
    CFileException error;
    std::unique_ptr<QIODevice> file = GetFile(path, &error);
    if (!file) {
        ReportSaveLoadException(error);
        return FALSE;
    }
    DeleteContents();
    // Marks the contents as in flux until the load completes. CDocTemplate::OpenDocumentFile reads
    // this flag after a failure to tell a broken load from a file that never opened, so it must
    // stay set on the error path below.
    SetModifiedFlag(TRUE);
    try {
        // Read to the end whatever the reported size: files under /proc report 0 and hold data.
        CArchive loadArchive(file.get(), CArchive::load, path);
        Serialize(loadArchive);
    } catch (const CFileException& e) {
        // The file is closed and the half-read contents dropped before the message box opens, as
        // the box runs until the user answers.
        file.reset();
        DeleteContents();
        ReportSaveLoadException(e);
        return FALSE;
    }
    file.reset();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString& path)
{
    // The old file is replaced only once the new one is complete; in a folder that takes no new
    // file, the file itself is written over.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // A failure that sets no errno must not be reported with a leftover value; 0 makes
    // FromFailedWrite fall back to the generic cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        ReportSaveLoadException(CFileException::FromFailedWrite(path));
        return FALSE;
    }
    try {
        CArchive storeArchive(&file, CArchive::store, path);
        Serialize(storeArchive);
    } catch (const CFileException& e) {
        // After this, commit() can no longer put the incomplete temporary file in place of the old
        // one.
        file.cancelWriting();
        ReportSaveLoadException(e);
        return FALSE;
    }
    // Cleared again because Serialize may have left a value behind that has nothing to do with the
    // commit.
    errno = 0;
    if (!file.commit()) {
        ReportSaveLoadException(CFileException::FromFailedWrite(path));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(const CFileException& e)
{
    AfxMessageBox(e.Message(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    // An empty path makes DoSave ask for a name. A file that has vanished or become read-only
    // therefore leads to the prompt, with its old path proposed.
    if (m_strPathName.isEmpty() || !info.exists() || !info.isWritable())
        return DoSave(QString());
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(const QString& path, BOOL bReplace)
{
    QString newName = path;
    if (newName.isEmpty()) {
        newName = m_strPathName;
        // A document without a path proposes title plus extension: "Notes" and ".txt" give
        // "Notes.txt". With bReplace FALSE the proposal stays empty.
        if (bReplace && newName.isEmpty())
            newName = m_strTitle + m_strFileExtension;
        CAppServices* app = AfxGetAppServices();
        if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // Reached only after a successful store, so a failed or cancelled save keeps the former path
    // and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(QString()); }
