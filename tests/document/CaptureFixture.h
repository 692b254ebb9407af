#pragma once
// The document as the program wires it (template, main frame, one view), with an application
// that answers message boxes and file dialogs instead of showing them.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/KivrelApp.h"
#include "document/KivrelDoc.h"
#include "framework/View.h"

class CFrameWnd;

// The icon bits of a message box type.
inline constexpr UINT MB_ICON_MASK = 0x00F0;

// Store content no capture byte pattern produces, so untouched positions stand out.
inline constexpr unsigned char STORE_MARKER = 0xEE;

// Byte i of every test capture file: period 233 (prime, not a divisor of any offset the
// loader uses) and never the marker.
inline unsigned char FileByte(qint64 i) { return static_cast<unsigned char>(i % 233); }

// Writes the pattern up to 200000 bytes, then extends the file as a hole to size bytes.
bool WriteCaptureFile(const QString& path, qint64 size);
QByteArray ReadWholeFile(const QString& path);

// Positions from..to of the store, holding file bytes from fileOffset on, or the marker when
// fileOffset is negative.
struct StoreSegment {
    int from;
    int to;
    int fileOffset;
};
using StoreLayout = QList<StoreSegment>;
// Empty when the store matches layout everywhere, else where it first differs.
QString StoreMismatch(const StoreLayout& layout);
void FillStore(unsigned char value);

class TestApp : public CKivrelApp {
public:
    struct Box {
        QString text;
        QString caption;
        UINT type;
    };
    struct Prompt {
        QString title;
        QString proposed;
        bool open;
    };

    int DoMessageBox(const QString& prompt, UINT nType, UINT nIDPrompt) override;
    BOOL DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate) override;

    QList<Box> m_boxes;
    QList<Prompt> m_prompts;
    QString m_promptAnswer;  // empty: the dialog is cancelled
};

// Counts the initial updates the framework sends, the view's sign that a document arrived.
class TestView : public CView {
    DECLARE_DYNCREATE(TestView)

public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

    static inline int s_initialUpdates = 0;
};

// The program's document; on request it reads through a tap that counts the bytes taken from
// the file and can make the read fail after a given number of them.
class TestDoc : public CKivrelDoc {
    DECLARE_DYNCREATE(TestDoc)

public:
    static inline bool s_tap = false;
    static inline qint64 s_failAfter = -1;  // negative: never fails
    static inline qint64 s_bytesRead = 0;

protected:
    std::unique_ptr<QIODevice> GetFile(const QString& path, CFileException* error) override;
};

// One application with its document, main frame and view, untitled at first. Settings live in
// a temporary folder, never in the user's.
class CaptureFixture {
    QTemporaryDir m_settingsHome;  // made before the application reads its settings

public:
    CaptureFixture();
    ~CaptureFixture();

    CDocument* Doc() const;
    CFrameWnd* Frame() const;
    // Opens path the way every open path of the program does.
    CDocument* Open(const QString& path) { return m_app.OpenDocumentFile(path); }
    // Sends a command along the frame's route, as a menu item or key would.
    bool Command(UINT nID);

    TestApp m_app;
};
