#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/elements/elementstore.h"

class DocumentEditor;
class Highlighters;
class QLineEdit;

// Tmacros_editor ("Edytor elementów użytkownika:"): the element's name and
// its two parts in web-highlighted editors. Enter belongs to the editors;
// Esc closes without saving.
class ElementEditor : public MarkupDialog {
    Q_OBJECT
public:
    explicit ElementEditor(EditorServices& services, QWidget* parent = nullptr);
    ~ElementEditor() override;

    void setElement(const QString& name, const ElementStore::Parts& parts);
    QString name() const;
    ElementStore::Parts parts() const;

    // Shows it modally; true on OK.
    bool run();

private:
    // "&Wstaw parametr": into the left part when it has the focus, else
    // into the right one.
    void insertParameter();

    std::unique_ptr<Highlighters> m_highlighters;
    QLineEdit* nazwa;
    DocumentEditor* lewo;
    DocumentEditor* prawo;
};
