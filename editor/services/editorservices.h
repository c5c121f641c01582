#pragma once

#include "editor/base/pageencoding.h"

#include <QString>

#include <optional>

class DocumentEditor;
class Highlighters;
class QWidget;
class SettingsStore;
struct ProgramSettings;

// What windows and dialogs may ask of the editor. The main window answers
// for the real program; tests use FakeEditorServices (tests/support). A
// dialog gets it from the handler that opens it and keeps no other way back
// to the main window.
class EditorServices {
public:
    virtual ~EditorServices() = default;

    // InsertText: the text at the caret of the current document, replacing
    // its selection (U+E000, else "|", marks where the caret goes).
    virtual void InsertText(const QString& text) = 0;
    // WrapSelection: <tag attributes>selection</tag> around the selection.
    virtual void WrapSelection(const QString& tag, const QString& attributes) = 0;
    // The current document's editor; nullptr while no document is open.
    virtual DocumentEditor* CurrentEditor() = 0;
    // The current document's file; empty for a new one or none.
    virtual QString documentPath() const = 0;
    // The code the current document is written in; Iso while none is open,
    // as a new one has.
    virtual PageEncoding documentEncoding() const = 0;
    // Saves the current document, asking for a name when it has none; false
    // when it was not saved (cancelled, failed, no document).
    virtual bool saveDocument() = 0;
    // The current site's folder; empty while no project is current.
    virtual QString projectPath() const = 0;
    // ResourcePath: how the document refers to a file (relative or absolute,
    // copied into the resource folder, as the settings say).
    virtual QString ResourcePath(const QString& filePath) = 0;
    // IsCaretInsideTag: the caret stands between < and >.
    virtual bool IsCaretInsideTag() = 0;
    // EditTagAttributes: " name=value..." from the attributes dialog, or ""
    // on Cancel.
    virtual QString EditTagAttributes(const QString& tag) = 0;
    // EditStyle: the style edited in the CSS editor, or the given one.
    virtual QString EditStyle(const QString& style) = 0;
    // ShowHelp: a page of dane/pomoc in the help window.
    virtual void ShowHelp(const QString& page) = 0;
    // The window dialogs are made over: the active modal dialog when there
    // is one, else the main window.
    virtual QWidget* dialogParent() = 0;
    // Runs a command of the command table by its handler key; false while
    // that command is not built.
    virtual bool runCommand(const QString& key) = 0;
    // The current document is to be saved as ISO-8859-2: its encoding and
    // the tick of "kodowanie &ISO", without converting its text.
    virtual void markEncodingIso() = 0;
    // A new empty document from the blank template, made current.
    virtual void newDocument() = 0;
    // Opens a file as a document (or shows it when already open).
    virtual void openDocument(const QString& path) = 0;
    // The program settings in memory and the store they are kept in.
    virtual ProgramSettings& settings() = 0;
    virtual SettingsStore& store() = 0;
    // The editor's highlighters, so a window's SQL or HTML box shows the
    // user's colours; nullptr where there are none (the box then brings
    // its own with the designed colours).
    virtual Highlighters* highlighters() { return nullptr; }

    // Sites and templates.
    // NewDocument: a new document from a template file (empty: an empty
    // document), made current. Throws when the template cannot be read.
    virtual void newDocumentFrom(const QString& templatePath) = 0;
    // FillTemplateFields: asks for the "%%" fields of the current document
    // and puts the caret at its marker.
    virtual void fillTemplateFields() = 0;
    // The current document shows as modified, so closing it asks.
    virtual void markDocumentModified() = 0;
    // LastInserted: the text InsertText last put in, with its caret marker.
    virtual QString LastInserted() { return {}; }
    // dialog_openmain: the main open dialog, starting in the current
    // project's folder; the chosen file, or nothing on Cancel.
    virtual std::optional<QString> chooseDocumentFile() { return std::nullopt; }
    // The open documents as the tabs show them, left to right.
    virtual int documentCount() { return CurrentEditor() ? 1 : 0; }
    virtual int currentDocument() { return CurrentEditor() ? 0 : -1; }
    // Makes a tab active and its editor the current one.
    virtual void selectDocument(int) { }
    // The active tab's caption: the file name or "[bez_nazwy]".
    virtual QString documentCaption() { return {}; }
    // Makes the main window's page of that name (tbs_edit, tbs_preview,
    // tbs_diagram, tbs_results) the active one.
    virtual void showMainPage(const QString&) { }
    // The objectName of the main window's page that shows; where there is
    // no main window, the code page.
    virtual QString currentMainPage() const { return QStringLiteral("tbs_edit"); }
};
