#pragma once
// What a document tells the windows that show it (its views and their frame), so that it needs
// to know neither.

class CDocumentObserver {
public:
    virtual void OnDocumentTitleChanged() {}
    // The document is being destroyed: it is not to be used from here on.
    virtual void OnDocumentDestroyed() {}

protected:
    CDocumentObserver() = default;
    CDocumentObserver(const CDocumentObserver&) = default;
    CDocumentObserver& operator=(const CDocumentObserver&) = default;
    ~CDocumentObserver() = default;
};
