#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/markup/linkmarkup.h"

class QComboBox;
class QPlainTextEdit;
class QTabWidget;

// Todnies ("Wstaw hiperłącze:"): an A element around the selection, to a web
// address or an e-mail address with a subject. Enter is OK from every
// field, the content box too.
class HyperlinkDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit HyperlinkDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString a_getahref() { return getMarkup(); }
    // The toolbar command "Wstaw odnośnik".
    static void insertLink(EditorServices& services);

    LinkMarkup::Fields fields() const;
    void setFields(const LinkMarkup::Fields& fields);

protected:
    QString markup() const override;

private:
    void pickFile(); // SpeedButton5

    QTabWidget* m_pages;
    QComboBox* m_url;
    QComboBox* m_target;
    QLineEdit* m_email;
    QLineEdit* m_subject;
    QLineEdit* m_bookmark;
    QPlainTextEdit* m_content;
    QLineEdit* m_style;
};

// Tkomenytarz ("Edytor komentarza:"): an HTML comment around a text that
// starts as the selection. Enter makes new lines; only OK confirms.
class CommentDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit CommentDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString kom_getkom() { return getMarkup(); }
    // The toolbar command "Wstaw komentarz".
    static void insertComment(EditorServices& services);

    QString text() const;
    void setText(const QString& text);

protected:
    QString markup() const override;

private:
    QPlainTextEdit* m_comment;
};
