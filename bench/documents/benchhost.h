/*
 * Stands in for the documents' real host using only members of its own: the tab widget is both the
 * document tabs and every dialog's parent, the highlighters and three labels are its own, and
 * document numbers come from a counter. All other callbacks do nothing or return fixed values.
 */
#pragma once

#include "editor/documents/documents.h"

#include <QLabel>
#include <QTabWidget>

// The documents' host for benchmarks: tabs, highlighters and status panels
// of its own, and nothing else.
class BenchHost : public DocumentHost {
public:
    QTabWidget tabs;
    Highlighters hl;
    QLabel panels[3];
    int counter = 1;

    QWidget* dialogParent() override { return &tabs; }
    QTabWidget* documentTabs() override { return &tabs; }
    Highlighters& highlighters() override { return hl; }
    // Post-increment: the first call returns 1, then 2, 3 and so on.
    int nextDocumentNumber() override { return counter++; }
    void showEditPage() override { }
    void enableDocumentControls() override { }
    void disableDocumentControls() override { }
    QString projectPath() override { return {}; }
    void addRecentFile(const QString&) override { }
    bool showLineNumbers() override { return true; }
    void currentEditorChanged(DocumentEditor*) override { }
    void encodingTicks(bool, bool) override { }
    // The index is not checked, so only 0, 1 and 2 address a label in panels.
    QLabel* statusPanel(int index) override { return &panels[index]; }
    void documentStateChanged() override { }
    void templateUpdate(const QString&, const QStringList&) override { }
};
