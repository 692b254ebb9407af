#pragma once
// The document: its content is the process-wide sample store. Loading a capture file
// overwrites the store from position 0; the document never clears it or marks itself modified.

#include "framework/Document.h"

inline constexpr int CAPTURE_HEADER_SIZE = 400;

class CKivrelDoc : public CDocument {
    DECLARE_DYNCREATE(CKivrelDoc)

public:
    CKivrelDoc() = default;
    ~CKivrelDoc() override = default;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    DECLARE_MESSAGE_MAP()
};

// The header a save writes: names the format and the sample count; loading ignores it.
QByteArray CaptureFileHeader();
