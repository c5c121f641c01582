/*
 * Builds a modal dialog that edits one site's folder, template and author, fills it from the site
 * file when constructed, and writes the three values back through "&Ok" or Return/Enter. run
 * checks the name, runs the dialog and afterwards starts the linked-document update when the
 * dialog was left through its update button. That button only records the template in
 * m_pendingUpdate and rejects, so the site file is not written on that path. A failed save keeps
 * the dialog open with a message.
 */
#include "editor/site/siteconfigdialog.h"

#include "editor/services/glyphs.h"
#include "editor/site/sitefiles.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templatestore.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

const QString SiteConfigDialog::FolderQuestion = QStringLiteral("Wybierz katalog główny dla serwisu:");

SiteConfigDialog::SiteConfigDialog(const QString& siteName, QWidget* parent)
    : QDialog(parent)
    , m_site(siteName)
{
    setObjectName(QStringLiteral("serw_konfig"));
    setWindowTitle(QStringLiteral("Konfiguracja serwisu:"));

    m_name = new QLabel(siteName, this);
    m_name->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);

    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("DirectoryEdit1"));
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("DirectoryEdit1Button"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(FolderQuestion);
    connectGuarded(browseButton, &QAbstractButton::clicked, this, [this](bool) { browse(); });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browseButton);

    m_template = new QComboBox(this);
    m_template->setObjectName(QStringLiteral("ComboBox1"));
    m_template->setEditable(false);
    auto* update = new QToolButton(this);
    update->setObjectName(QStringLiteral("SpeedButton3"));
    update->setText(QStringLiteral("..."));
    update->setToolTip(QStringLiteral("Uaktualnij powiązane dokumenty ..."));
    connectGuarded(update, &QAbstractButton::clicked, this, [this](bool) { updateLinked(); });
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(update);

    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("Edit971"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa serwisu:"), m_name);
    auto* folderLabel = new QLabel(QStringLiteral("&Katalog z zawartością:"), this);
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    auto* templateLabel = new QLabel(QStringLiteral("&Szablon dla projektu:"), this);
    templateLabel->setBuddy(m_template);
    form->addRow(templateLabel, templateRow);
    auto* authorLabel = new QLabel(QStringLiteral("&Autor:"), this);
    authorLabel->setBuddy(m_author);
    form->addRow(authorLabel, m_author);

    auto* ok = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    auto* folders = new QPushButton(QStringLiteral("&Utwórz typowe podfoldery"), this);
    folders->setObjectName(QStringLiteral("SpeedButton2"));
    folders->setToolTip(QStringLiteral("Tworzy foldery w katalogu serwisu:\n- /grafika/\n- /dane/\n- /notatki/"));
    // With neither button auto-default, a focused button does not click itself on Return or Enter,
    // and keyPressEvent saves instead.
    for (QPushButton* b : {ok, folders})
        b->setAutoDefault(false);
    connectGuarded(ok, &QAbstractButton::clicked, this, [this](bool) { save(); });
    connectGuarded(folders, &QAbstractButton::clicked, this, [this](bool) { createSubfolders(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(folders);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // FormShow: the template list with its empty entry, then the site's values.
    m_template->addItems(Templates::fileNames());
    // The trailing empty item lets the user pick no template; its empty text is written as an
    // empty template name.
    m_template->addItem(QString());
    const SiteDefinition site = SiteFiles::read(m_site);
    m_folder->setText(site.path);
    // findText with MatchFixedString ignores case, so a stored "Strona" selects an item "strona".
    // A stored name missing from the list gives -1, which shows no item, and saving then writes an
    // empty template.
    m_template->setCurrentIndex(site.templateName.isEmpty()
                                    ? -1
                                    : m_template->findText(site.templateName, Qt::MatchFixedString));
    m_author->setText(site.author);
}

void SiteConfigDialog::run(const QString& siteName, QWidget* parent)
{
    // The name becomes a file name in dane/projekty.
    if (siteName.isEmpty() || !SafeUserName(siteName))
        return;
    SiteConfigDialog dialog(siteName, parent);
    Modal::exec(&dialog);
    // A non-empty pending template means the update button closed the dialog. For a pending
    // "a.htm", the update gets Templates::folder() + "/a.htm" and that template's link list.
    if (!dialog.pendingUpdate().isEmpty())
        TemplateDocuments::runUpdate(parent, Templates::folder() + u'/' + dialog.pendingUpdate(),
                                     Templates::linkListForFile(dialog.pendingUpdate()));
}

bool SiteConfigDialog::save()
{
    QString error;
    // The three fields go in path, template, author order. An unselected combo box gives empty
    // text.
    if (!SiteFiles::write(m_site, {m_folder->text(), m_template->currentText(), m_author->text()}, &error)) {
        Prompt::instance().error(this, windowTitle(),
                                 QStringLiteral("Nie mogę zapisać pliku ") + SiteFiles::filePath(m_site)
                                     + QStringLiteral(": ") + error);
        return false;
    }
    accept();
    return true;
}

// The result is ignored, so no message appears when the folder is empty or a subfolder cannot be
// made.
void SiteConfigDialog::createSubfolders() { SiteFiles::createTypicalSubfolders(m_folder->text()); }

void SiteConfigDialog::updateLinked()
{
    const QString chosen = m_template->currentText();
    // With no template chosen the button does nothing and the dialog stays open.
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(Templates::linkListForFile(chosen))) {
        Prompt::instance().message(this, TemplateDocuments::plainCaption(parentWidget()),
                                   TemplateDocuments::NoLinksMessage, QMessageBox::Ok, Prompt::Icon::None);
        return;
    }
    // The update runs once this dialog is closed, without writing the site file.
    m_pendingUpdate = chosen;
    reject();
}

void SiteConfigDialog::browse()
{
    // A cancelled prompt or an empty choice keeps the folder already typed. The prompt starts from
    // that folder.
    if (const auto folder = Prompt::instance().folder(this, FolderQuestion, m_folder->text()))
        if (!folder->isEmpty())
            m_folder->setText(*folder);
}

void SiteConfigDialog::showEvent(QShowEvent* event)
{
    // The base handler runs first, so rect() already has the dialog's size. For example, a 420x200
    // dialog on a 1920x1040 area at the origin goes to (959,519) - (209,99) = (750,420). Without a
    // parent, the dialog's own screen is used.
    QDialog::showEvent(event);
    // Centred on the screen, not over its parent: the projects window often
    // stands at the screen's edge.
    if (const QScreen* s = parentWidget() ? parentWidget()->screen() : screen())
        move(s->availableGeometry().center() - rect().center());
}

void SiteConfigDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter save even while a line edit has focus. Other keys, Escape included, go to
    // QDialog, so Escape closes without saving.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded([this] { save(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
