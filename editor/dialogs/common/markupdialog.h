#pragma once

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/dialogs/common/extraattributes.h"

#include <QDialog>
#include <QString>
#include <QStyle>

#include <functional>

class EditorServices;
class QLineEdit;
class QPushButton;
class QToolButton;

// What every markup dialog shares: its keys (Esc cancels from any child,
// Enter as the dialog's policy says), the pictures of its OK, Cancel,
// Attributes and Help buttons, the help page, the attributes kept per dialog
// and the style button. OK runs accept(), so a dialog puts its OK work into
// an override of accept() and calls MarkupDialog::accept() when done.
class MarkupDialog : public QDialog {
    Q_OBJECT
public:
    MarkupDialog(EditorServices& services, const QString& objectName, const QString& caption,
                 DialogKeys::Enter enter, QWidget* parent = nullptr);

    EditorServices& services() const { return m_services; }

    // A getter dialog's run: shows the dialog modally; markup() after OK,
    // "" after any other close.
    QString getMarkup();

protected:
    // The text a getter dialog gives on OK, built from its fields.
    virtual QString markup() const { return {}; }

    // Picture 1, runs accept().
    QPushButton* makeOkButton(const QString& objectName, const QString& caption = QStringLiteral("&Ok"));
    // Picture 2, runs reject().
    QPushButton* makeCancelButton(const QString& objectName, const QString& caption = QStringLiteral("&Anuluj"));
    // Picture 3: the attributes dialog for the dialog's tag; its answer
    // (also an empty one) becomes the dialog's extra attributes.
    QPushButton* makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                      const QString& caption = QStringLiteral("&Atrybuty"));
    // The same for a dialog whose tag depends on what it shows.
    QPushButton* makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                      std::function<QString()> tag, const QString& caption = QStringLiteral("&Atrybuty"));
    // Picture 4: the help window at the page.
    QPushButton* makeHelpButton(const QString& objectName, const QString& page,
                                const QString& caption = QStringLiteral("Pomo&c"));
    // "Edytor stylów": the CSS editor on the field; a non-empty result goes into it.
    QToolButton* makeStyleButton(const QString& objectName, QLineEdit* field);

    // A getter dialog's run: shows it modally and returns the text its OK
    // kept with acceptText(), "" on any other close.
    QString execForText();
    // Keeps the text and accepts.
    void acceptText(const QString& text);

private:
    EditorServices& m_services;
    QString m_text;
};

// The getter road of a command: the dialog's text, when there is one,
// through InsertText.
template <typename Dialog>
void launchGetter(EditorServices& services)
{
    Dialog dialog(services);
    Delivery::launched(services, dialog.getMarkup());
}

// A flat small button with a hint and a standard picture, as the tool
// windows and panels have them.
QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& hint,
                            QStyle::StandardPixmap picture);
