#pragma once

#include "editor/documents/documenttext.h"
#include "editor/documents/fileformat.h"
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
#include <optional>

class QLabel;
class QTabWidget;

// What a file on disk looked like when a document last read or wrote it, so
// that a save notices a change made since by anyone else.
struct DiskState {
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    quint64 inode = 0; // a file replaced whole gets a new one
    bool operator==(const DiskState&) const = default;
    // std::nullopt when no file is there.
    static std::optional<DiskState> of(const QString& path);
};

// One open document: the page of documentTabs with its editor.
class DocumentTab : public QWidget {
    Q_OBJECT
public:
    DocumentTab(int number, QWidget* parent = nullptr);

    DocumentEditor* editor() const { return m_editor; }
    int number() const { return m_number; }
    // The full path; "[bez_nazwy]" while untitled.
    QString hint() const { return m_hint; }
    // A new path forgets what the old file looked like.
    void setHint(const QString& hint)
    {
        m_hint = hint;
        m_disk.reset();
    }
    // The file as this document last read or wrote it; empty while no file
    // of the hint's is known to it.
    const std::optional<DiskState>& diskState() const { return m_disk; }
    void setDiskState(std::optional<DiskState> state) { m_disk = state; }
    bool isUntitled() const;
    // 0 unchanged, 1 modified, as the tab shows it.
    int imageIndex() const { return m_image; }
    void setImageIndex(int index) { m_image = index; }
    // How the text goes to the file: a new document is Iso.
    const FileFormat& format() const { return m_format; }
    // As the file read was.
    void setFormat(const FileFormat& format);
    // Written in that code from now on; the text stays as it is.
    void setEncoding(PageEncoding encoding);

signals:
    // The encoding was set (the same one too): the encoding commands' ticks
    // follow the current document's.
    void encodingSet();

private:
    DocumentEditor* m_editor;
    int m_number;
    QString m_hint;
    int m_image = 0;
    FileFormat m_format;
    std::optional<DiskState> m_disk;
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
    // Iso while no document is open, as a new one has.
    PageEncoding currentEncoding() const;
    static QIcon image(int index);

    DocumentTab* AddDocumentTab();
    // Makes that tab current and selects its editor once: through the tab
    // widget's signal when the tab changes, at once when it was current.
    void selectDocument(int index);
    void SelectCurrentEditor();
    // Throws FileError when the template cannot be read (the tab stays, empty).
    void NewDocument(const QString& templatePath);
    // Empty path: the open dialog first. Throws FileError when the file
    // cannot be read (no tab is made).
    void OpenDocument(const QString& path);
    // True when the document was written.
    bool SaveDocument();
    bool SaveDocumentAs();
    // With `error`, a failed write is handed back there instead of shown; a
    // write the user declined leaves it empty.
    bool SaveEditorTextTo(const QString& path, QString* error = nullptr);
    void SaveAsTemplate();
    void SaveAll();
    // True when the document was closed.
    bool CloseDocument();
    // The question, then each document with its own question; Cancel ends it.
    // True when no document is left open.
    bool CloseAll();
    void FillTemplateFields();
    // The current document shows as modified, so closing asks to save it.
    void markModified();
    void UpdateStatusBar();
    // "kodowanie &ISO" and "kodowanie &Windows CP".
    void convertToIso();
    void convertToWindowsCodePage();
    void OpenFileUnderCaret();
    void OpenFromFilePanel(const QString& path);

signals:
    // The document of that number closes: what was made for it goes.
    void documentClosing(int number);

private:
    // Writes the current document's text; asks or refers as the code page
    // needs. A failure is shown, or handed back through `failure`.
    bool writeCurrent(const QString& path, QString* failure = nullptr);
    // False when the file changed on disk since the document read or wrote
    // it and the user keeps it.
    bool mayOverwrite(DocumentTab* tab);
    void templateLinkCheck(DocumentTab* tab);
    void editorStatusChanged(DocumentEditor* editor);
    void setCaption(DocumentTab* tab, const QString& caption);
    void setImage(DocumentTab* tab, int index);
    void applyHighlighterFor(DocumentTab* tab, const QString& path, bool keepOtherwise);
    QString startFolder();
    void convertEncoding(PageEncoding encoding);
    // The ticks of the encoding commands, from the current document.
    void showEncoding();

    DocumentHost& m_host;
};
