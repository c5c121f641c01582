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

    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QLabel* startLabel;
    QSpinBox* SpinEdit1;
    QComboBox* ComboBox3;
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QSpinBox* SpinEdit2;
    QTableWidget* StringGrid1;
    QLineEdit* Edit4;
};
