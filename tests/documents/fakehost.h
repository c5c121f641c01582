#pragma once

#include "editor/documents/documents.h"
#include "editor/text/highlighters.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

#include <memory>
#include <optional>

// The main window as the documents see it: a tab widget, the status panels
// and a record of what the documents asked of the window.
class FakeHost : public DocumentHost {
public:
    QWidget window;
    // Parented to window, so the window's destruction deletes the tab widget; the raw pointer owns
    // nothing.
    QTabWidget* tabs = new QTabWidget(&window);
    Highlighters hl;
    QLabel panels[3];
    // nextDocumentNumber returns this value and then increments it, so the first document numbered
    // gets 1 and the next gets 2.
    int counter = 1;
    int editPageShown = 0;
    // Stays empty until the documents enable or disable their controls, so a test can tell "never
    // asked" from false.
    std::optional<bool> controlsEnabled;
    QString project;
    QStringList recent;
    bool lineNumbers = true;
    DocumentEditor* current = nullptr;
    bool isoTick = false;
    bool winTick = false;
    // Counts encodingTicks calls, because isoTick and winTick alone cannot show a second call that
    // passed the same values.
    int tickSets = 0;
    struct Update {
        QString templatePath;
        QStringList links;
    };
    QList<Update> updates;

    QWidget* dialogParent() override { return &window; }
    QTabWidget* documentTabs() override { return tabs; }
    Highlighters& highlighters() override { return hl; }
    int nextDocumentNumber() override { return counter++; }
    void showEditPage() override { ++editPageShown; }
    void enableDocumentControls() override { controlsEnabled = true; }
    void disableDocumentControls() override { controlsEnabled = false; }
    QString projectPath() override { return project; }
    void addRecentFile(const QString& path) override
    {
        // The list holds each path once, in the order it was first added.
        if (!recent.contains(path))
            recent << path;
    }
    bool showLineNumbers() override { return lineNumbers; }
    void currentEditorChanged(DocumentEditor* editor) override { current = editor; }
    void encodingTicks(bool iso, bool win) override
    {
        isoTick = iso;
        winTick = win;
        ++tickSets;
    }
    // An index outside 0..2 gives nullptr instead of reaching past the three panels.
    QLabel* statusPanel(int index) override { return index >= 0 && index < 3 ? &panels[index] : nullptr; }
    void documentStateChanged() override { }
    void templateUpdate(const QString& templatePath, const QStringList& links) override
    {
        updates.append({templatePath, links});
    }
};

// A fixture with a fake host, its documents and a folder of files.
class DocumentsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        dir = Kit::tempDir();
        host = std::make_unique<FakeHost>();
        docs = std::make_unique<Documents>(*host);
    }
    // Documents goes first because it was constructed with a reference to the host.
    void TearDown() override
    {
        docs.reset();
        host.reset();
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A missing file reads as a fixed placeholder text, so a failed expectation on its bytes
    // prints something readable instead of an empty array.
    static QByteArray bytesOf(const QString& path) { return TextFile::readBytes(path).value_or("<brak pliku>"); }
    DocumentEditor* editor() const { return docs->currentEditor(); }
    PageEncoding encoding() const { return docs->currentTab()->format().encoding; }

    QString dir;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<Documents> docs;
};
