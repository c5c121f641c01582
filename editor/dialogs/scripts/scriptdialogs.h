#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/scripts/scriptsmarkup.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// Tscript ("Wstaw skrypt:"): a SCRIPT element whose comment starts as the
// document's selection. Enter belongs to the fields.
class ScriptDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit ScriptDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the dialog; the element on OK, "" on any other close.
    QString sc_getscript();
    // "&Skrypt": the getter's text through InsertText.
    static void insertScript(EditorServices& services);

    ScriptsMarkup::ScriptFields fields() const;
    void accept() override;

private:
    QComboBox* m_language; // ComboBox1
    QComboBox* m_type; // ComboBox2
    QLineEdit* m_source; // Edit1
    QPlainTextEdit* m_comment; // Memo1
};

// Topenfr ("Otwórz nowe okno:"): a window.open call, inserted on OK.
class WindowOpenDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit WindowOpenDialog(EditorServices& services, QWidget* parent = nullptr);

    // "&Nowe okno przeglądarki".
    static void insertWindowOpen(EditorServices& services);

    ScriptsMarkup::WindowOpenFields fields() const;
    void accept() override;

private:
    QComboBox* m_address; // ComboBox1
    QLineEdit* m_windowName; // Edit1
    QCheckBox* m_features[ScriptsMarkup::kFeatures];
    QSpinBox* m_width; // SpinEdit1
    QSpinBox* m_height; // SpinEdit2
};

// Tjsdialog ("Wstaw okienko dialogowe:"): a confirm, alert or prompt call
// written in place of the document's selection.
class DialogCallDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit DialogCallDialog(EditorServices& services, QWidget* parent = nullptr);

    // "&Okno dialogowe".
    static void insertDialogCall(EditorServices& services);

    QString text() const;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_confirm; // RadioButton1
    QRadioButton* m_alert; // RadioButton2
    QRadioButton* m_prompt; // RadioButton3
    QLineEdit* m_message; // Edit1
    QLineEdit* m_defaultValue; // Edit2
};
