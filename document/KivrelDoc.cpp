#include "document/KivrelDoc.h"

#include "acquisition/SampleHistory.h"
#include "acquisition/SampleStore.h"

IMPLEMENT_DYNCREATE(CKivrelDoc, CDocument)

BEGIN_MESSAGE_MAP(CKivrelDoc, CDocument)
END_MESSAGE_MAP()

QByteArray CaptureFileHeader()
{
    QByteArray header = QByteArrayLiteral("Kivrel capture\n") + "samples " + QByteArray::number(SAMPLE_CAPACITY) + "\n";
    header.resize(CAPTURE_HEADER_SIZE, '\0');
    return header;
}

void CKivrelDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // Both reads land at position 0: the samples overwrite the header bytes.
        ar.Read(g_samples, CAPTURE_HEADER_SIZE);
        ar.Read(g_samples, SAMPLE_CAPACITY);
        // The time-base views go through the whole capture, in the file's order.
        ReceivedHistory().Assign(g_samples, SAMPLE_CAPACITY);
    } else {
        const QByteArray header = CaptureFileHeader();
        ar.Write(header.constData(), UINT(header.size()));
        ar.Write(g_samples, SAMPLE_CAPACITY);
    }
}

BOOL CKivrelDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }
