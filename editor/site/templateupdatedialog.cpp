/*
 * Shows the documents a template's link list names, lets the user pick several and runs
 * TemplateUpdater over the picked ones on Ok, Return or Enter. The template's bytes are read once
 * in the constructor and used on every attempt, so a template changed on disk while the dialog is
 * open is not seen. Each run outcome gets its own message, and only full success closes the
 * dialog.
 */
#include "editor/site/templateupdatedialog.h"

#include "editor/services/glyphs.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templateupdater.h"
#include "platform/core/textfile.h"
#include "platform/ui/cancelbutton.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

const QString TemplateUpdateDialog::SuccessMessage = QStringLiteral("Aktualizacja zakończona pełnym sukcesem");

TemplateUpdateDialog::TemplateUpdateDialog(const QString& templatePath, const QStringList& links, QWidget* parent)
    : QDialog(parent)
    , m_templatePath(templatePath)
{
    setObjectName(QStringLiteral("aktualizacja"));
    setWindowTitle(QStringLiteral("Uaktualnij powiązane dokumenty:"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // An unreadable template holds no markers; the update then says so.
    m_template = TextFile::readBytes(templatePath).value_or(QByteArray());

    auto* label = new QLabel(QStringLiteral("Z tym szablonem powiązane są następujęce dokumentu . Wybierz te, które "
                                            "chcesz uaktualnić:"),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Blank lines of a link list name no document.
    for (const QString& link : links)
        if (!link.trimmed().isEmpty())
            m_list->addItem(link);
    label->setBuddy(m_list);

    auto* ok = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    auto* cancel = new QPushButton(Glyphs::dialogButton(2), QStringLiteral("&Anuluj"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    // With autoDefault off, neither button takes Return; keyPressEvent sends Return and Enter to
    // the update instead.
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    connectGuarded(ok, &QAbstractButton::clicked, this, [this](bool) { updateDocuments(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton::install(cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    // Stretch factor 1 gives the list all the height the dialog gains on resize.
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(480, 320);
}

void TemplateUpdateDialog::updateDocuments()
{
    QStringList chosen;
    // Entries are read in list order, not the order they were picked, so documents are updated top
    // to bottom.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            chosen << m_list->item(i)->text();
    // run stops at the first document it cannot update, and the ones before it are already
    // written. A second Ok with the same selection does not write those again, since run writes
    // only documents whose content would change.
    const auto run = TemplateUpdater::run(m_template, chosen);
    Prompt& prompt = Prompt::instance();
    // Captions come from the program's window among the parent's owners, not from this dialog;
    // with no parent, plainCaption gives an empty string.
    const QString plain = TemplateDocuments::plainCaption(parentWidget());
    using Outcome = TemplateUpdater::Run::Outcome;
    switch (run.outcome) {
    case Outcome::Done:
        prompt.message(this, plain, SuccessMessage, QMessageBox::Ok, Prompt::Icon::None);
        accept();
        return;
    // A path that is not an existing regular file, a folder included, is reported before anything
    // is read.
    case Outcome::MissingFile:
        prompt.warning(this, QStringLiteral("Brak pliku:"),
                       QStringLiteral("Plik o nazwie: ") + run.path + QStringLiteral(" nie istnieje!"));
        return;
    // run.stop names the first marker check that failed: a document with "<!--HEADER-->" but no
    // "<!--/HEADER-->" gives FileHeaderClose, whose message names that marker and "pliku".
    case Outcome::Marker:
        prompt.message(this, plain, TemplateUpdater::message(run.stop), QMessageBox::Ok, Prompt::Icon::None);
        return;
    case Outcome::ReadFailed:
        prompt.error(this, plain,
                     QStringLiteral("Nie mogę odczytać pliku ") + run.path + QStringLiteral(": ") + run.error
                         + QStringLiteral(" - proces zatrzymany !"));
        return;
    case Outcome::WriteFailed:
        prompt.error(this, plain,
                     QStringLiteral("Nie mogę zapisać pliku ") + run.path + QStringLiteral(": ") + run.error
                         + QStringLiteral(" - proces zatrzymany !"));
        return;
    }
}

void TemplateUpdateDialog::keyPressEvent(QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter run the update; every other key, Escape
    // included, keeps QDialog's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded([this] { updateDocuments(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
