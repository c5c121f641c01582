#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/forms/formsmarkup.h"

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;

// Tfmem ("Okienko tekstowe:"): a TEXTAREA around the memo, which starts as
// the document's selection; the caret before "</TEXTAREA>". Enter belongs
// to the memo.
class TextareaDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit TextareaDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the dialog; the element on OK, "" on any other close.
    QString mem_getmemo();
    // "&Okienko tekstowe": the getter's text through InsertText.
    static void insertTextarea(EditorServices& services);

    FormsMarkup::TextareaFields fields() const;
    void accept() override;

private:
    QLineEdit* m_name; // Edit1
    QSpinBox* m_cols; // SpinEdit1
    QSpinBox* m_rows; // SpinEdit2
    QCheckBox* m_readOnly; // CheckBox1
    QLineEdit* m_style; // Edit4
    QPlainTextEdit* m_defaultText; // Memo1
};

// Tflist ("Edytor list wyboru:"): a SELECT of the OPTION rows entered in a
// two-column list, followed by the document's selection.
class SelectDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit SelectDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the dialog; the element on OK, "" on any other close.
    QString lst_getlist();
    // "&Edytor list wyboru": the getter's text through InsertText.
    static void insertSelect(EditorServices& services);

    FormsMarkup::SelectFields fields() const;
    void accept() override;

private:
    void addOption();
    void deleteOption();

    QLineEdit* m_name; // Edit1
    QSpinBox* m_size; // SpinEdit1
    QCheckBox* m_multiple; // CheckBox2
    QCheckBox* m_tab; // CheckBox1
    QSpinBox* m_tabIndex; // SpinEdit2
    QLineEdit* m_style; // Edit4
    QLineEdit* m_optionText; // Edit2
    QLineEdit* m_optionValue; // Edit3
    QTreeWidget* m_options; // ListView1
};
