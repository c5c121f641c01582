#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/scripts/scriptsmarkup.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

// Tinsert_snd ("Wstaw muzyke, dźwiek:"): a BGSOUND tag.
class SoundDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit SoundDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the dialog; the tag on OK, "" on any other close.
    QString snd_getsnd();
    // "Wstaw dźwięk lub muzykę": the getter's text through InsertText.
    static void insertSound(EditorServices& services);

    ScriptsMarkup::SoundFields fields() const;
    void accept() override;

private:
    QLineEdit* m_file; // Edit1
    QCheckBox* m_endless; // CheckBox1
    QSpinBox* m_loops; // SpinEdit1
};

// Tflashins ("Wstaw FLASH:"): an OBJECT and EMBED block, inserted on OK.
class FlashDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FlashDialog(EditorServices& services, QWidget* parent = nullptr);

    // "Wstaw obiekt FLASH".
    static void insertFlash(EditorServices& services);

    ScriptsMarkup::FlashFields fields() const;
    void accept() override;

private:
    QLineEdit* m_file; // Edit1
    QComboBox* m_quality; // ComboBox1
    QCheckBox* m_autoplay; // CheckBox1
    QCheckBox* m_loop; // CheckBox2
};

// Tlinia ("Pozioma linia:"): an HR tag, inserted on OK.
class RuleDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit RuleDialog(EditorServices& services, QWidget* parent = nullptr);

    // "Linia pozioma HR".
    static void insertRule(EditorServices& services);

    ScriptsMarkup::RuleFields fields() const;
    void accept() override;

private:
    QComboBox* m_align; // ComboBox1
    QSpinBox* m_thickness; // SpinEdit1
    QSpinBox* m_length; // SpinEdit2
    QRadioButton* m_pixels; // RadioButton1
    QRadioButton* m_percent; // RadioButton2
    QCheckBox* m_shaded; // CheckBox1
    QLineEdit* m_style; // Edit4
};
