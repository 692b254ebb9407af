#pragma once
// CDocument: a document with a path, a title and a modified flag, loaded from and stored to
// files through Serialize.

#include <QString>
#include <memory>
#include <vector>

#include "framework/Archive.h"
#include "framework/CmdTarget.h"

class CDocTemplate;
class CDocumentObserver;
class QIODevice;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Takes the full path and the file's name as title; optionally heads the recent files.
    virtual void SetPathName(const QString& path, BOOL bAddToMRU = TRUE);
    BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified != FALSE; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const QString& path);
    virtual BOOL OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive&) {}
    // Never asks: a document that reports no changes needs no question.
    virtual BOOL SaveModified();

    // Save: to the document's file when it has one that is there and writable, else as Save As.
    BOOL DoFileSave();
    // Stores to path, or asks for a path first when it is empty; bReplace makes it the document's.
    BOOL DoSave(const QString& path, BOOL bReplace = TRUE);

    // The windows that show this document; each is told when its title changes or it goes.
    void AddObserver(CDocumentObserver* pObserver);
    void RemoveObserver(CDocumentObserver* pObserver);
    // Tells the windows that show this document that its title changed.
    void UpdateFrameCounts();

    void OnFileSave();
    void OnFileSaveAs();

    static const CRuntimeClass classCDocument;

protected:
    // Opens a file for loading. Only regular files are loaded: a FIFO, a device or a folder
    // would block or never end. Returns nullptr with *error set when it cannot be opened.
    virtual std::unique_ptr<QIODevice> GetFile(const QString& path, CFileException* error);
    void ReportSaveLoadException(const CFileException& e);

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    CDocTemplate* m_pDocTemplate = nullptr;
    // The extension of the template's files, proposed with the title when asking for a name.
    QString m_strFileExtension;
    std::vector<CDocumentObserver*> m_observers;
};
