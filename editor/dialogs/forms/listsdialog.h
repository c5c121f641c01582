#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/forms/formsmarkup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTabWidget;

// Twylicz ("Edytor wyliczeń:"): an OL or UL from a list of items on the
// first page, a DL from a grid of terms and definitions on the second. OK
// writes the list in place of the document's selection as one undo step.
class ListsDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit ListsDialog(EditorServices& services, QWidget* parent = nullptr);

    // "&Wyliczenia i definicje".
    static void insertList(EditorServices& services);

    // The text of the page showing.
    QString text() const;
    void accept() override;

private:
    void kindChanged(); // ComboBox1Change

    QTabWidget* m_pages; // PageControl1
    QComboBox* m_kind; // ComboBox1
    QLabel* m_startLabel;
    QSpinBox* m_start; // SpinEdit1
    QComboBox* m_type; // ComboBox3
    QCheckBox* m_compact; // CheckBox1
    QLineEdit* m_itemText; // Edit1
    QListWidget* m_items; // ListBox1
    QSpinBox* m_definitionCount; // SpinEdit2
    QTableWidget* m_definitions; // StringGrid1
    QLineEdit* m_style; // Edit4
};
