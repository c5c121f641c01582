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
    QLineEdit* Edit1;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QCheckBox* CheckBox1;
    QLineEdit* Edit4;
    QPlainTextEdit* Memo1;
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

    QLineEdit* Edit1;
    QSpinBox* SpinEdit1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox1;
    QSpinBox* SpinEdit2;
    QLineEdit* Edit4;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QTreeWidget* ListView1;
};
