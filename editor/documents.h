#pragma once

#include "editor/documenttext.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CommandTable;

#include <optional>

class QLabel;
class QTabWidget;

// One open document: the page of documentTabs with its editor.
class DocumentTab : public QWidget {
    Q_OBJECT
public:
    DocumentTab(int number, QWidget* parent = nullptr);

    DocumentEditor* editor() const { return m_editor; }
    int number() const { return m_number; }
    // The full path; "[bez_nazwy]" while untitled.
    QString hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    bool isUntitled() const;
    // 0 unchanged, 1 modified, as the tab shows it.
    int imageIndex() const { return m_image; }
    void setImageIndex(int index) { m_image = index; }
    bool utf8Mark() const { return m_utf8Mark; }
    void setUtf8Mark(bool on) { m_utf8Mark = on; }
    DocumentText::Utf16 utf16() const { return m_utf16; }
    void setUtf16(DocumentText::Utf16 form) { m_utf16 = form; }

private:
    DocumentEditor* m_editor;
    int m_number;
    QString m_hint;
    int m_image = 0;
    bool m_utf8Mark = false;
    DocumentText::Utf16 m_utf16 = DocumentText::Utf16::None;
};

// What the documents need of the main window.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual QWidget* dialogParent() = 0;
    virtual QTabWidget* documentTabs() = 0; // documentTabs
    virtual Highlighters& highlighters() = 0;
    // documentCounter, then counts on.
    virtual int nextDocumentNumber() = 0;
    virtual void showEditPage() = 0;
    virtual void enableDocumentControls() = 0;
    virtual void disableDocumentControls() = 0;
    // The current project's folder, empty without one.
    virtual QString projectPath() = 0;
    virtual void addRecentFile(const QString& path) = 0;
    virtual bool showLineNumbers() = 0;
    // CurrentEditor changed (nullptr: no document is open).
    virtual void currentEditorChanged(DocumentEditor* editor) = 0;
    // The ticks of "kodowanie &ISO" and "kodowanie &Windows CP".
    virtual void encodingTicks(bool iso, bool win) = 0;
    virtual QLabel* statusPanel(int index) = 0;
    // The modified state or the document set changed (enabling rules).
    virtual void documentStateChanged() = 0;
    // Taktualizacja with the template and its linked documents.
    virtual void templateUpdate(const QString& templatePath, const QStringList& links) = 0;
    // A new editor: popup menu and the events of the typing aids.
    virtual void editorCreated(DocumentEditor*) { }
    // Before an editor goes: the completion pop-up lets it go.
    virtual void editorClosing(DocumentEditor*) { }
};

// The document operations of the main window over its tabs.
class Documents : public QObject {
    Q_OBJECT
public:
    static const QString OpeningCaption; // "Otwieranie ..."
    static const QStringList PanelSkippedExtensions;

    explicit Documents(DocumentHost& host, QObject* parent = nullptr);

    int count() const;
    DocumentTab* tab(int index) const;
    DocumentTab* currentTab() const;
    DocumentEditor* currentEditor() const;
    QString caption(const DocumentTab* tab) const;
    QString currentCaption() const;
    QString currentHint() const;
    static QIcon image(int index);

    DocumentTab* AddDocumentTab();
    void SelectCurrentEditor();
    // Throws FileError when the template cannot be read (the tab stays, empty).
    void NewDocument(const QString& templatePath);
    // Empty path: the open dialog first. Throws FileError when the file
    // cannot be read (the tab stays, empty).
    void OpenDocument(const QString& path);
    // True when the document was written.
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveEditorTextTo(const QString& path);
    void SaveAsTemplate();
    void SaveAll();
    // True when the document was closed.
    bool CloseDocument();
    // The question, then each document with its own question; Cancel ends it.
    // True when no document is left open.
    bool CloseAll();
    void FillTemplateFields();
    void UpdateStatusBar();
    // "kodowanie &ISO" and "kodowanie &Windows CP".
    void convertToIso();
    void convertToWindowsCodePage();
    void OpenFileUnderCaret();
    void OpenFromFilePanel(const QString& path);

    // The document commands' handlers ("&Plik", "&Ogonki", the editors'
    // popup); defaultTemplate gives the template of "Nowy wg &domyślnego".
    void registerCommands(CommandTable& table, std::function<QString()> defaultTemplate);

private:
    // Writes the current document's text; asks or refers as the code page needs.
    bool writeCurrent(const QString& path);
    void templateLinkCheck(DocumentTab* tab);
    void editorStatusChanged(DocumentEditor* editor);
    void setCaption(DocumentTab* tab, const QString& caption);
    void setImage(DocumentTab* tab, int index);
    void applyHighlighterFor(DocumentTab* tab, const QString& path, bool keepOtherwise);
    QString startFolder();
    void convertEncoding(const QString& marker);

    DocumentHost& m_host;
};
