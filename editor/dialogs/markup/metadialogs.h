#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/markup/metamarkup.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

// TMetaForm ("Ustawienia tagów META:"): the document's META lines. Opening
// it selects the stretch from the first META tag to the end of the last and
// reads the tags back; OK's lines replace that stretch (keeping what else it
// holds), or go to the caret when the document has none.
class MetaDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit MetaDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString meta_getmetadialog() { return getMarkup(); }
    // The toolbar command "Sekcja META": the lines through InsertText, then
    // an "iso" character set chosen from the list marks the document "iso"
    // (also after Cancel).
    static void editMeta(EditorServices& services);

    MetaMarkup::Fields fields() const;
    void setFields(const MetaMarkup::Fields& fields);
    // An item holding "iso" was last chosen from kodowaniebox's list.
    bool isoChosen() const;
    void findmeta();

protected:
    QString markup() const override;
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* CheckBox[8] {};
    QComboBox* kodowaniebox;
    QSpinBox* SpinEdit1;
    QLineEdit* adresedit;
    QLineEdit* descriptionedit;
    QLineEdit* keywordsedit;
    QLineEdit* expireedit;
    QLineEdit* generatoredit;
    QLineEdit* authoredit;
    QStringList m_kept;
    int m_chosen = -1;
    bool m_read = false;
};

// Tsetup_document ("Ustawienia dokumentu:"): a new untitled document with a
// page skeleton, each piece through InsertText; OK ends the dialog first,
// then asks the META and BODY dialogs when their boxes are ticked.
class SetupDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit SetupDialog(EditorServices& services, QWidget* parent = nullptr);

    // The toolbar command "Rozpocznij ...".
    static void startDocument(EditorServices& services);

    void accept() override;

private:
    void generate();

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
};
