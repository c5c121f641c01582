#pragma once

#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "platform/core/registrystore.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

#include <memory>

// EditorServices without a main window: records what a dialog inserts,
// wraps and asks for, and answers as the test sets it up.
class FakeEditorServices : public EditorServices {
public:
    FakeEditorServices();
    ~FakeEditorServices() override;

    // What the dialog did.
    QStringList inserted;
    struct Wrap {
        QString tag;
        QString attributes;
    };
    QList<Wrap> wrapped;
    QStringList helpPages;
    QStringList commandsRun;
    QStringList openedDocuments;
    QStringList mainPagesShown; // showMainPage
    int newDocuments = 0;
    int isoMarks = 0; // markEncodingIso
    int saves = 0;
    QStringList attributeTags; // tags given to EditTagAttributes
    QStringList editedStyles; // styles given to EditStyle

    // How it answers.
    bool caretInsideTag = false;
    DocumentEditor* editor = nullptr;
    QString path;
    PageEncoding encoding = PageEncoding::Iso; // documentEncoding; markEncodingIso sets Iso
    QString attributesAnswer; // EditTagAttributes
    std::function<QString(const QString&)> styleAnswer; // EditStyle; unset: the style unchanged
    std::function<QString(const QString&)> resourceAnswer; // ResourcePath; unset: the path unchanged
    QStringList knownCommands; // runCommand answers true for these
    QWidget* parent = nullptr;
    ProgramSettings programSettings;
    QString project; // projectPath
    // saveDocument: the path the document gets ("" : not saved); unset: saved
    // under the path it has, if any.
    std::function<QString()> saveAnswer;
    QString lastInserted; // LastInserted
    std::optional<QString> documentFileAnswer; // chooseDocumentFile
    // Several documents: selectDocument makes one of these the editor.
    QList<DocumentEditor*> editors;
    int current = 0;
    QList<int> selectedDocuments;
    QString caption;
    Highlighters* highlighterSet = nullptr; // highlighters()
    QString mainPage = QStringLiteral("tbs_edit"); // currentMainPage; showMainPage sets it

    void InsertText(const QString& text) override { inserted << text; }
    void WrapSelection(const QString& tag, const QString& attributes) override { wrapped.append({tag, attributes}); }
    DocumentEditor* CurrentEditor() override { return editor; }
    QString documentPath() const override { return path; }
    PageEncoding documentEncoding() const override { return encoding; }
    bool saveDocument() override
    {
        ++saves;
        if (saveAnswer)
            path = saveAnswer();
        if (!documents.isEmpty() && !path.isEmpty()) {
            Document& d = documents.last();
            d.path = path;
            d.modified = false;
            ++d.saves;
        }
        return !path.isEmpty();
    }
    QString projectPath() const override { return project; }
    QString ResourcePath(const QString& filePath) override { return resourceAnswer ? resourceAnswer(filePath) : filePath; }
    bool IsCaretInsideTag() override { return caretInsideTag; }
    QString EditTagAttributes(const QString& tag) override
    {
        attributeTags << tag;
        return attributesAnswer;
    }
    QString EditStyle(const QString& style) override
    {
        editedStyles << style;
        return styleAnswer ? styleAnswer(style) : style;
    }
    void ShowHelp(const QString& page) override { helpPages << page; }
    QWidget* dialogParent() override { return parent; }
    bool runCommand(const QString& key) override
    {
        commandsRun << key;
        return knownCommands.contains(key);
    }
    void markEncodingIso() override
    {
        ++isoMarks;
        encoding = PageEncoding::Iso;
    }
    void newDocument() override { ++newDocuments; }
    void openDocument(const QString& file) override { openedDocuments << file; }
    ProgramSettings& settings() override { return programSettings; }

    // Sites and templates: a document is its text and state, no editor.
    struct Document {
        QString templatePath; // what it was made from ("" for an empty one)
        QString path; // "" while untitled
        bool modified = false;
        int saves = 0;
        int fills = 0;
    };
    QList<Document> documents; // made through newDocumentFrom; the last is current
    void newDocumentFrom(const QString& templatePath) override;
    void fillTemplateFields() override;
    void markDocumentModified() override;
    QString LastInserted() override { return lastInserted; }
    std::optional<QString> chooseDocumentFile() override { return documentFileAnswer; }
    int documentCount() override { return editors.isEmpty() ? EditorServices::documentCount() : int(editors.size()); }
    int currentDocument() override { return editors.isEmpty() ? EditorServices::currentDocument() : current; }
    void selectDocument(int index) override
    {
        selectedDocuments << index;
        if (index >= 0 && index < editors.size()) {
            current = index;
            editor = editors.at(index);
        }
    }
    QString documentCaption() override { return caption; }
    void showMainPage(const QString& name) override
    {
        mainPagesShown << name;
        mainPage = name;
    }
    QString currentMainPage() const override { return mainPage; }
    Highlighters* highlighters() override { return highlighterSet; }
    // A store of its own in the test's temporary folder.
    SettingsStore& store() override;

private:
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<SettingsStore> m_store;
};
