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
    // an "iso" character set chosen from the list marks the document's
    // encoding Iso (also after Cancel).
    static void editMeta(EditorServices& services);

    MetaMarkup::Fields fields() const;
    void setFields(const MetaMarkup::Fields& fields);
    // An item holding "iso" was last chosen from the character set list.
    bool isoChosen() const;
    // Selects the stretch of the document's META tags and fills the fields
    // from them.
    void readMetaTags();

protected:
    QString markup() const override;
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_charsetBox;
    QCheckBox* m_refreshBox;
    QCheckBox* m_keywordsBox;
    QCheckBox* m_descriptionBox;
    QCheckBox* m_expiresBox;
    QCheckBox* m_generatorBox;
    QCheckBox* m_authorBox;
    QComboBox* m_charset;
    QSpinBox* m_refreshSeconds;
    QLineEdit* m_refreshUrl;
    QLineEdit* m_description;
    QLineEdit* m_keywords;
    QLineEdit* m_expires;
    QLineEdit* m_generator;
    QLineEdit* m_author;
    QStringList m_kept;
    QString m_pageUrl; // the refresh address read from the page
    int m_chosenCharset = -1;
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

    QComboBox* m_doctype;
    QLineEdit* m_title;
    QLineEdit* m_baseUrl;
    QCheckBox* m_addMeta;
    QCheckBox* m_addBody;
};
