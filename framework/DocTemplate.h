#pragma once
// CSingleDocTemplate: one document type, its strings, and the one document, frame and view
// made from its run-time classes.

#include <QString>

#include "framework/CmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // Field nIndex of the template's string; answers whether the string exists.
    BOOL GetDocString(QString& rString, DocStringIndex nIndex) const;
    UINT GetResourceID() const { return m_nIDResource; }
    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

    // New document when path is empty, else loads path into the one document. Answers the
    // document, or nullptr when the load (or the making of the frame) failed.
    CDocument* OpenDocumentFile(const QString& path, BOOL bMakeVisible = TRUE);
    void SetDefaultTitle(CDocument* pDocument);

private:
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CDocument* m_pOnlyDoc = nullptr;
};

using CSingleDocTemplate = CDocTemplate;
