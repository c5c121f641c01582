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
class QListWidgetItem;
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
    // The selected catalogue entry; none while nothing is selected.
    QListWidgetItem* chosenEntry() const;
    void showKind(); // TreeView1Change
    void addControl(); // SpeedButton5
    void clearList(); // SpeedButton8

    std::unique_ptr<Highlighters> m_highlighters;
    QTabWidget* m_pages; // PageControl1
    QComboBox* m_action; // ComboBox1
    QComboBox* m_method; // ComboBox2
    QComboBox* m_target; // ComboBox3
    QComboBox* m_enctype; // ComboBox4
    QComboBox* m_acceptCharset; // ComboBox5
    QComboBox* m_accept; // ComboBox6
    QLineEdit* m_formStyle; // Edit4
    QListWidget* m_catalogue; // TreeView1
    DocumentEditor* m_controlList; // SynEdit1
    QLineEdit* m_name; // Edit1
    QLineEdit* m_value; // Edit2
    QLabel* m_valueLabel;
    QWidget* m_sizeRow; // Panel1
    QSpinBox* m_size; // SpinEdit1
    QWidget* m_maxLengthRow; // Panel2
    QSpinBox* m_maxLength; // SpinEdit2
    QLabel* m_alignLabel;
    QComboBox* m_align; // ComboBox8
    QCheckBox* m_readOnly; // CheckBox1
    QCheckBox* m_disabled; // CheckBox2
    QCheckBox* m_checked; // CheckBox3
    QCheckBox* m_tab; // CheckBox4
    QSpinBox* m_tabIndex; // SpinEdit3
    QCheckBox* m_hotKey; // CheckBox5
    QComboBox* m_accessKey; // ComboBox9
    QLineEdit* m_inputStyle; // Edit3
    QList<QWidget*> m_commonFields;
};
