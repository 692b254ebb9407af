/*
 * Brings a document and its frame together, building both from run-time classes the first time and
 * reusing the document afterwards. OpenDocumentFile settles on a document, then on a frame, then
 * starts the document empty or loads it, and last lets the frame update its views and show itself.
 * The template owns the document through m_pOnlyDoc and deletes it in its destructor. Texts come
 * from one resource string whose fields are separated by line feeds.
 */
#include "framework/DocTemplate.h"

#include "framework/AfxIds.h"
#include "framework/AppServices.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/Strings.h"

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() { delete m_pOnlyDoc; }

BOOL CDocTemplate::GetDocString(QString& rString, DocStringIndex nIndex) const
{
    const QString all = AfxLoadString(m_nIDResource);
    // With "A\nB\nC", docName (1) gives "B" and filterName (3) gives an empty string. A missing
    // field still answers TRUE, which is why SetDefaultTitle tests for an empty title as well.
    rString = all.section(QLatin1Char('\n'), int(nIndex), int(nIndex));
    return !all.isNull();
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    QString title;
    if (!GetDocString(title, docName) || title.isEmpty())
        title = AfxLoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    // The context lives on this stack frame, so it can be used only while LoadFrame runs.
    if (!frame->LoadFrame(m_nIDResource, &context)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, BOOL bMakeVisible)
{
    CAppServices* app = AfxGetAppServices();
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool docCreated = false;
    if (doc) {
        // Asked before anything changes, so a refusal leaves document and frame as they were.
        if (!doc->SaveModified())
            return nullptr;
        frame = dynamic_cast<CFrameWnd*>(app->GetMainWnd());
    } else {
        doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
        if (!doc) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        doc->m_pDocTemplate = this;
        GetDocString(doc->m_strFileExtension, filterExt);
        m_pOnlyDoc = doc;
        docCreated = true;
    }
    bool frameCreated = false;
    if (!frame) {
        frame = CreateNewFrame(doc);
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (docCreated) {
                m_pOnlyDoc = nullptr;
                delete doc;
            }
            return nullptr;
        }
        frameCreated = true;
    }

    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (frameCreated)
                delete frame;
            return nullptr;
        }
    } else {
        const BOOL wasModified = doc->IsModified();
        // Cleared so that the flag can serve as a probe: OnOpenDocument sets it again once it has
        // emptied the document. Still FALSE after a failure means the old contents survive.
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(path)) {
            if (frameCreated) {
                delete frame;  // never shown
            } else if (!doc->IsModified()) {
                doc->SetModifiedFlag(wasModified);  // nothing was read: the document is as it was
            } else {
                // A load broke off part way: what is left is no longer that file.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(path);
    }
    if (frameCreated && !app->GetMainWnd())
        app->SetMainWnd(frame);
    frame->InitialUpdateFrame(doc, bMakeVisible);
    return doc;
}
