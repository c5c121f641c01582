#pragma once

// The editor's services for benchmarks: every call does nothing, so a
// benchmark overrides only what the measured code asks of the editor, and a
// service added to the editor later needs one answer here, not one per bench.
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"

#include <cstdlib>

class QuietServices : public EditorServices {
public:
    void InsertText(const QString&) override { }
    void WrapSelection(const QString&, const QString&) override { }
    DocumentEditor* CurrentEditor() override { return nullptr; }
    QString documentPath() const override { return {}; }
    PageEncoding documentEncoding() const override { return PageEncoding::Iso; }
    bool saveDocument() override { return false; }
    QString projectPath() const override { return {}; }
    QString ResourcePath(const QString& path) override { return path; }
    bool IsCaretInsideTag() override { return false; }
    QString EditTagAttributes(const QString&) override { return {}; }
    QString EditStyle(const QString& style) override { return style; }
    void ShowHelp(const QString&) override { }
    QWidget* dialogParent() override { return nullptr; }
    bool runCommand(const QString&) override { return false; }
    void markEncodingIso() override { }
    void newDocument() override { }
    void openDocument(const QString&) override { }
    void newDocumentFrom(const QString&) override { }
    void fillTemplateFields() override { }
    void markDocumentModified() override { }
    ProgramSettings& settings() override { return m_settings; }
    // A benchmark whose code reads the store gives one of its own.
    SettingsStore& store() override { std::abort(); }

private:
    ProgramSettings m_settings;
};
