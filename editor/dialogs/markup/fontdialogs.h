#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/markup/fontmarkup.h"

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QListWidget;
class QSpinBox;

// Tatrtext ("Ustawienia tekstu:"): a font element around the selection.
class FontDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FontDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString atr_getatr() { return getMarkup(); }
    // The toolbar command "Ustaw czcionkę".
    static void setFont(EditorServices& services);

    FontMarkup::FontFields fields() const;
    void setFields(const FontMarkup::FontFields& fields);

protected:
    QString markup() const override;

private:
    void moveSelected(int by);

    QComboBox* ComboBox1;
    QSpinBox* SpinEdit1;
    QCheckBox* CheckBox1;
    ColourSwatch* Panel1;
    QFontComboBox* FontComboBox1;
    QListWidget* ListBox1;
    QLineEdit* Edit4;
    QString m_selection;
};

// Tmarquee ("Wstaw przesuwający się tekst:"): a MARQUEE element around a
// text that starts as the selection.
class MarqueeDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit MarqueeDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString marq_getmarq() { return getMarkup(); }
    // The toolbar command "Przesuwający się tekst MARQUEE".
    static void insertMarquee(EditorServices& services);

    FontMarkup::MarqueeFields fields() const;
    void setFields(const FontMarkup::MarqueeFields& fields);

protected:
    QString markup() const override;

private:
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    ColourSwatch* Panel1;
    QSpinBox* SpinEdit5;
    QSpinBox* SpinEdit4;
    QSpinBox* SpinEdit7;
    QCheckBox* CheckBox1;
    QLineEdit* Edit4;
};
