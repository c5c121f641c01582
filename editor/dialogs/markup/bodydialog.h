#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/markup/bodymarkup.h"

class ColourSwatch;
class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class QToolButton;

// Tbody ("Edytor sekcji BODY:"): the BODY start tag. Opening it selects the
// document's first BODY start tag and reads it back; OK's markup replaces
// that selection, or brings "</BODY>" along when nothing is selected.
class BodyDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit BodyDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString body_getbody() { return getMarkup(); }
    // The toolbar command "Sekcja BODY".
    static void editBody(EditorServices& services);

    BodyMarkup::Fields fields() const;
    void setFields(const BodyMarkup::Fields& fields);
    // Selects the document's BODY start tag and fills the fields from it.
    void readBodyTag();

protected:
    QString markup() const override;
    void showEvent(QShowEvent* event) override;

private:
    void pickBackground(); // SpeedButton3
    void follow(); // the boxes enable their controls, the preview its colours

    // In the order of the fields' colours: bgcolor, text, link, alink, vlink.
    static constexpr int kColours = 5;
    // In the order of the fields' margins: left, top, width, height.
    static constexpr int kMargins = 4;

    QCheckBox* m_backgroundBox;
    QLineEdit* m_backgroundFile;
    QToolButton* m_browseBackground;
    QCheckBox* m_colourBoxes[kColours] {};
    ColourSwatch* m_swatches[kColours] {};
    QFrame* m_preview;
    // The preview's text, link, alink and vlink samples.
    QLabel* m_samples[kColours - 1] {};
    QCheckBox* m_marginBoxes[kMargins] {};
    QSpinBox* m_margins[kMargins] {};
    QLineEdit* m_style;
    QStringList m_kept;
    bool m_read = false;
};
