/*
 * Taddconnection edits one connection: six line edits and a passive-mode check box in a form, with
 * OK and cancel buttons. A caller fills it with setEntry, runs it modally, and after acceptance
 * reads entry() and portText(). OK accepts only when ConnectionBook::entryProblem finds nothing
 * wrong; otherwise a warning appears and the dialog stays open. The widgets keep their text
 * between showings, so prepareForNew clears the password before a new entry.
 */
#include "ftp/sitepush/add_connection.h"

#include "ftp/sitepush/ftp1.h"
#include "ftp/sitepush/keypreview.h"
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

Taddconnection::Taddconnection(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("addconnection"));
    setWindowTitle(QStringLiteral("Dodaj nowe:"));
    Edit971 = box(this, "Edit971");
    Edit972 = box(this, "Edit972");
    Edit976 = box(this, "Edit976");
    // A fresh dialog starts with 21, the standard FTP control port.
    Edit976->setText(QStringLiteral("21"));
    Edit973 = box(this, "Edit973");
    Edit974 = box(this, "Edit974");
    Edit974->setEchoMode(QLineEdit::Password);
    Edit974->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Edit975 = box(this, "Edit975");
    CheckBox1 = new QCheckBox(QStringLiteral("Tryb &pasywny"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    auto* form = new QFormLayout;
    auto row = [&](const QString& label, QLineEdit* edit) {
        auto* l = new QLabel(label, this);
        // The buddy lets the label's "&" shortcut move focus into its edit.
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    row(QStringLiteral("&Nazwa:"), Edit971);
    row(QStringLiteral("&Adres hosta:"), Edit972);
    row(QStringLiteral("&Port:"), Edit976);
    row(QStringLiteral("&Użytkownik:"), Edit973);
    row(QStringLiteral("&Hasło:"), Edit974);
    row(QStringLiteral("&Zdalny katalog (od ROOT - /):"), Edit975);
    // The empty label puts the check box in the field column, under the edits.
    form->addRow(QString(), CheckBox1);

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
    // Clicks go through connectGuarded, and the KeyPreview actions below through runGuarded, so
    // buttons and keys reach the same two handlers.
    connectGuarded(ok, &QToolButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(cancel, &QToolButton::clicked, this, [this](bool) { SpeedButton2Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The KeyPreview is given the confirm and cancel actions and is owned through its Qt parent,
    // the dialog; no field keeps it.
    new KeyPreview(
        this, [this] { runGuarded([this] { SpeedButton1Click(); }); },
        [this] { runGuarded([this] { SpeedButton2Click(); }); });
}

ConnectionEntry Taddconnection::entry() const
{
    ConnectionEntry e;
    e.name = Edit971->text();
    e.host = Edit972->text();
    int port = 21;
    // When the text does not parse, the local 21 is never used: e.port keeps the value
    // ConnectionEntry starts with. The raw text stays available through portText, which callers
    // pass to the book's save.
    if (ConnectionBook::parsePort(Edit976->text(), &port))
        e.port = port;
    e.user = Edit973->text();
    e.password = Edit974->text();
    e.dir = Edit975->text();
    e.passive = CheckBox1->isChecked();
    return e;
}

void Taddconnection::setEntry(const ConnectionEntry& e)
{
    Edit971->setText(e.name);
    Edit972->setText(e.host);
    Edit976->setText(QString::number(e.port));
    Edit973->setText(e.user);
    Edit974->setText(e.password);
    Edit975->setText(e.dir);
    CheckBox1->setChecked(e.passive);
}

QString Taddconnection::portText() const { return Edit976->text(); }

// Only the password is cleared; the name, host, port, user, folder and check box still show the
// previous entry.
void Taddconnection::prepareForNew() { Edit974->clear(); }

void Taddconnection::SpeedButton1Click()
{
    // A name the book cannot hold would be lost or break the file.
    const QString problem = ConnectionBook::entryProblem(entry());
    if (!problem.isEmpty()) {
        Prompt::instance().message(this, QString::fromUtf8(kSitepushTitle), problem, QMessageBox::Ok, Prompt::Icon::Warning);
        // Focus goes back to the name box, and the dialog stays open for another attempt.
        Edit971->setFocus();
        return;
    }
    accept();
}

void Taddconnection::SpeedButton2Click() { reject(); }
