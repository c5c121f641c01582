#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/forms/formsmarkup.h"

#include <memory>

class DocumentEditor;
class Highlighters;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTabWidget;

// Teditforms ("Edytor formularzy:"): the FORM start tag on one page and a
// list of INPUT controls, added from a catalogue and editable by hand, on
// the other. The getter returns the FORM element around the list and the
// document's selection, the caret before "</FORM>". Enter belongs to the list.
class FormEditorDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FormEditorDialog(EditorServices& services, QWidget* parent = nullptr);
    ~FormEditorDialog() override;

    // Shows the dialog; the FORM element on OK, "" on any other close.
    QString frm_getform();
    // "&Edytor formularzy": the getter's text through InsertText.
    static void insertForm(EditorServices& services);

    FormsMarkup::FormFields formFields() const;
    FormsMarkup::InputFields inputFields() const;
    void accept() override;

private:
    void showKind(); // TreeView1Change
    void addControl(); // SpeedButton5
    void clearList(); // SpeedButton8

    std::unique_ptr<Highlighters> m_highlighters;
    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QComboBox* ComboBox5;
    QComboBox* ComboBox6;
    QLineEdit* Edit4;
    QListWidget* TreeView1;
    DocumentEditor* SynEdit1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* valueLabel;
    QWidget* Panel1;
    QSpinBox* SpinEdit1;
    QWidget* Panel2;
    QSpinBox* SpinEdit2;
    QLabel* alignLabel;
    QComboBox* ComboBox8;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QSpinBox* SpinEdit3;
    QCheckBox* CheckBox5;
    QComboBox* ComboBox9;
    QLineEdit* Edit3;
    QList<QWidget*> m_common;
};
