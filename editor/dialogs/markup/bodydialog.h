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
    void ReadBodyTag();

protected:
    QString markup() const override;
    void showEvent(QShowEvent* event) override;

private:
    void pickBackground(); // SpeedButton3
    void follow(); // the boxes enable their controls, the preview its colours

    QCheckBox* CheckBox[11] {};
    QLineEdit* Edit1;
    QToolButton* SpeedButton3;
    ColourSwatch* Panel[6] {};
    QFrame* Panel6;
    QLabel* Label[7] {};
    QSpinBox* SpinEdit[5] {};
    QLineEdit* Edit4;
    QStringList m_kept;
    bool m_read = false;
};
