#include <QTemporaryDir>
#include <QtTest>

#include "TestMain.h"
#include "framework/AppServices.h"
#include "framework/Document.h"
#include "framework/DocumentObserver.h"

namespace {

// Stands in for the whole application: records what the document asks of it.
class FakeServices : public CAppServices {
public:
    struct Box {
        QString text;
        UINT type;
    };
    QList<Box> m_boxes;
    QStringList m_proposed;
    QStringList m_recent;
    QString m_answer;  // the name the file dialog answers; empty cancels it

    int DoMessageBox(const QString& prompt, UINT nType, UINT) override
    {
        m_boxes.append({prompt, nType});
        return 1;
    }
    BOOL DoPromptFileName(QString& fileName, UINT, BOOL, CDocTemplate*) override
    {
        m_proposed << fileName;
        if (m_answer.isEmpty())
            return FALSE;
        fileName = m_answer;
        return TRUE;
    }
    void AddToRecentFileList(const QString& lpszPathName) override { m_recent << lpszPathName; }
    CDocument* OpenDocumentFile(const QString&) override { return nullptr; }
    CWnd* GetMainWnd() const override { return nullptr; }
    void SetMainWnd(CWnd*) override {}
    int TakeCmdShow(const CWnd*) override { return SW_SHOW; }
};

class TitleLog : public CDocumentObserver {
public:
    explicit TitleLog(const CDocument& doc) : m_doc(doc) {}
    void OnDocumentTitleChanged() override { m_titles << m_doc.GetTitle(); }
    void OnDocumentDestroyed() override { m_destroyed = true; }

    const CDocument& m_doc;
    QStringList m_titles;
    bool m_destroyed = false;
};

}  // namespace

// A document with no application, template, frame or view: it reaches the application only
// through the registered services, and the windows only through its observers.
class TestDocumentAlone : public QObject {
    Q_OBJECT

private slots:
    void reportsThroughServices()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FakeServices services;
        CDocument doc;

        QVERIFY(!doc.OnOpenDocument(dir.filePath(QStringLiteral("missing.bin"))));
        QCOMPARE(services.m_boxes.size(), 1);
        QVERIFY(services.m_boxes[0].text.contains(QStringLiteral("missing.bin")));
        QCOMPARE(services.m_boxes[0].type, MB_OK | MB_ICONEXCLAMATION);

        // Save As, cancelled: the title is proposed, nothing is written or remembered.
        doc.SetTitle(QStringLiteral("Untitled"));
        QVERIFY(!doc.DoSave(QString()));
        QCOMPARE(services.m_proposed, QStringList{QStringLiteral("Untitled")});
        QVERIFY(services.m_recent.isEmpty());

        const QString saved = dir.filePath(QStringLiteral("saved.bin"));
        services.m_answer = saved;
        QVERIFY(doc.DoSave(QString()));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(doc.GetPathName(), saved);
        QCOMPARE(doc.GetTitle(), QStringLiteral("saved.bin"));
        QCOMPARE(services.m_recent, QStringList{saved});
        QCOMPARE(services.m_boxes.size(), 1);
    }

    void tellsObservers()
    {
        auto* doc = new CDocument;
        TitleLog kept(*doc);
        TitleLog removed(*doc);
        doc->AddObserver(&kept);
        doc->AddObserver(&removed);
        doc->SetTitle(QStringLiteral("one"));
        doc->RemoveObserver(&removed);
        doc->SetPathName(QStringLiteral("/captures/two.bin"), FALSE);  // no services: nothing to remember it
        QCOMPARE(kept.m_titles, (QStringList{QStringLiteral("one"), QStringLiteral("two.bin")}));
        QCOMPARE(removed.m_titles, QStringList{QStringLiteral("one")});

        delete doc;
        QVERIFY(kept.m_destroyed);
        QVERIFY(!removed.m_destroyed);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestDocumentAlone)
#include "tst_document_alone.moc"
