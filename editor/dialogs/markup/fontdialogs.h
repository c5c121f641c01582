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

    QComboBox* m_sizeChoice;
    QSpinBox* m_size;
    QCheckBox* m_colourBox;
    ColourSwatch* m_colour;
    QFontComboBox* m_facePicker;
    QListWidget* m_faces;
    QLineEdit* m_style;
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
    QLineEdit* m_content;
    QComboBox* m_align;
    QComboBox* m_direction;
    QComboBox* m_behavior;
    ColourSwatch* m_background;
    QSpinBox* m_amount;
    QSpinBox* m_delay;
    QSpinBox* m_loop;
    QCheckBox* m_infinite;
    QLineEdit* m_style;
};
