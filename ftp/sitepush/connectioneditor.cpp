/*
 * ConnectionEditor edits one connection entry: six line edits and a passive-mode check box laid
 * out as a form, with OK and cancel tool buttons. A caller loads it with setEntry or
 * prepareForNew, runs it modally, and after acceptance takes entry() and portText(). confirm
 * accepts only when ConnectionBook::entryProblem reports nothing; otherwise it warns and keeps the
 * dialog open. The fields keep their text between showings.
 */
#include "ftp/sitepush/connectioneditor.h"

#include "ftp/sitepush/keypreview.h"
#include "ftp/sitepush/programtitle.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Room for a host name or a remote folder path without scrolling.
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
    return e;
}
} // namespace

ConnectionEditor::ConnectionEditor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("addconnection"));
    setWindowTitle(QStringLiteral("Dodaj nowe:"));
    // The object names differ from the member names; a lookup by object name has to use the
    // strings given here.
    nameEdit = box(this, "Edit971");
    hostEdit = box(this, "Edit972");
    portEdit = box(this, "Edit976");
    // New dialogs start with 21, the usual FTP control port.
    portEdit->setText(QStringLiteral("21"));
    userEdit = box(this, "Edit973");
    passwordEdit = box(this, "Edit974");
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    folderEdit = box(this, "Edit975");
    passiveBox = new QCheckBox(QStringLiteral("Tryb &pasywny"), this);
    passiveBox->setObjectName(QStringLiteral("CheckBox1"));

    auto* form = new QFormLayout;
    auto row = [&](const QString& label, QLineEdit* edit) {
        auto* l = new QLabel(label, this);
        // The label's "&" shortcut moves focus into the edit it is a buddy of.
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    row(QStringLiteral("&Nazwa:"), nameEdit);
    row(QStringLiteral("&Adres hosta:"), hostEdit);
    row(QStringLiteral("&Port:"), portEdit);
    row(QStringLiteral("&Użytkownik:"), userEdit);
    row(QStringLiteral("&Hasło:"), passwordEdit);
    row(QStringLiteral("&Zdalny katalog (od ROOT - /):"), folderEdit);
    // With an empty label, the check box lines up with the edits in the field column.
    form->addRow(QString(), passiveBox);

    auto* ok = new QToolButton(this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    ok->setText(QStringLiteral("&OK"));
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* cancel = new QToolButton(this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    cancel->setText(QStringLiteral("&Anuluj"));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Buttons use connectGuarded and the KeyPreview actions use runGuarded, so both paths run
    // confirm and cancelEdit.
    connectGuarded(ok, &QToolButton::clicked, this, [this](bool) { confirm(); });
    connectGuarded(cancel, &QToolButton::clicked, this, [this](bool) { cancelEdit(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The KeyPreview object is owned by the dialog as its Qt parent and is not stored.
    new KeyPreview(
        this, [this] { runGuarded([this] { confirm(); }); },
        [this] { runGuarded([this] { cancelEdit(); }); });
}

ConnectionEntry ConnectionEditor::entry() const
{
    ConnectionEntry e;
    e.name = nameEdit->text();
    e.host = hostEdit->text();
    int port = 21;
    // If parsing fails, the 21 here goes unused and e.port keeps ConnectionEntry's own starting
    // value; callers also pass the raw portText to the book.
    if (ConnectionBook::parsePort(portEdit->text(), &port))
        e.port = port;
    e.user = userEdit->text();
    e.password = passwordEdit->text();
    e.dir = folderEdit->text();
    e.passive = passiveBox->isChecked();
    return e;
}

void ConnectionEditor::setEntry(const ConnectionEntry& e)
{
    nameEdit->setText(e.name);
    hostEdit->setText(e.host);
    portEdit->setText(QString::number(e.port));
    userEdit->setText(e.user);
    passwordEdit->setText(e.password);
    folderEdit->setText(e.dir);
    passiveBox->setChecked(e.passive);
}

QString ConnectionEditor::portText() const { return portEdit->text(); }

// Clears only the password; every other field still holds the last entry shown.
void ConnectionEditor::prepareForNew() { passwordEdit->clear(); }

void ConnectionEditor::confirm()
{
    // A name the book cannot hold would be lost or break the file.
    const QString problem = ConnectionBook::entryProblem(entry());
    if (!problem.isEmpty()) {
        Prompt::instance().message(this, QString::fromUtf8(kSitepushTitle), problem, QMessageBox::Ok, Prompt::Icon::Warning);
        // The dialog stays open, with focus back in the name box.
        nameEdit->setFocus();
        return;
    }
    accept();
}

// Rejecting makes the caller's Modal::exec return something other than Accepted, so nothing is
// saved.
void ConnectionEditor::cancelEdit() { reject(); }
