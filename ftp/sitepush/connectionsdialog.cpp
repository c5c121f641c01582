/*
 * ConnectionsDialog lists the entries of a ConnectionBook so the user can add, edit, delete or
 * pick one to connect to. Adding and editing share one ConnectionEditor, run modally;
 * saveFromEditor first checks, without regard to case, whether the new name would land on another
 * entry, then writes the entry with save and the old name. The list is rebuilt from the book after
 * each successful save. If the book cannot be read when the dialog opens, the error is shown.
 * Accepting means a name is selected, which the caller reads through selectedName; the book and
 * editor are references that must outlive the dialog.
 */
#include "ftp/sitepush/connectionsdialog.h"

#include "ftp/common/connectionbook.h"
#include "ftp/sitepush/connectioneditor.h"
#include "ftp/sitepush/keypreview.h"
#include "ftp/sitepush/programtitle.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

ConnectionsDialog::ConnectionsDialog(ConnectionBook& book, ConnectionEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("connections"));
    setWindowTitle(QStringLiteral("Połączenia:"));

    connectionList = new QListWidget(this);
    connectionList->setObjectName(QStringLiteral("JvListBox1"));
    connectionList->setMouseTracking(true);
    connectionList->setCursor(Qt::PointingHandCursor);
    // A double click routes through pickOnDoubleClick, which accepts only when a name is selected.
    connectGuarded(connectionList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { pickOnDoubleClick(); });

    auto button = [this](const char* name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        // Buttons without text become icon-only, with the hint shown as their tool tip.
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        return b;
    };
    auto* add = button("SpeedButton1", {}, QStringLiteral("Nowe połączenie"), QStyle::SP_FileDialogNewFolder);
    auto* del = button("SpeedButton2", {}, QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    auto* edit = button("SpeedButton3", {}, QStringLiteral("Edytuj połączenie"), QStyle::SP_FileDialogDetailedView);
    auto* go = button("SpeedButton4", QStringLiteral("&Połącz"), {}, QStyle::SP_DialogOkButton);
    QFont bold = go->font();
    bold.setBold(true);
    go->setFont(bold);
    auto* cancel = button("SpeedButton5", QStringLiteral("&Anuluj"), {}, QStyle::SP_DialogCancelButton);
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { addConnection(); });
    connectGuarded(del, &QToolButton::clicked, this, [this](bool) { deleteConnection(); });
    connectGuarded(edit, &QToolButton::clicked, this, [this](bool) { editConnection(); });
    connectGuarded(go, &QToolButton::clicked, this, [this](bool) { connectSelected(); });
    connectGuarded(cancel, &QToolButton::clicked, this, [this](bool) { cancelPick(); });

    auto* tools = new QHBoxLayout;
    tools->addWidget(add);
    tools->addWidget(del);
    tools->addWidget(edit);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(connectionList);
    layout->addLayout(buttons);
    setFixedSize(320, 300);

    new KeyPreview(
        this, [this] { runGuarded([this] { connectSelected(); }); },
        [this] { runGuarded([this] { cancelPick(); }); });
    // The list is filled once on construction; later changes come only from add, edit and delete.
    fillListOnOpen();
}

void ConnectionsDialog::fillListOnOpen()
{
    // An unreadable book shows as empty, and says why: a save would refuse
    // to overwrite it.
    try {
        fillList();
    } catch (const std::exception& e) {
        connectionList->clear();
        ErrorBox::show(QString::fromStdString(e.what()));
    }
}

QString ConnectionsDialog::selectedName() const
{
    const QListWidgetItem* item = connectionList->currentItem();
    // The item must be both current and selected; otherwise an empty name is returned, which the
    // handlers treat as no choice.
    return item && item->isSelected() ? item->text() : QString();
}

void ConnectionsDialog::fillList()
{
    connectionList->clear();
    connectionList->addItems(m_book.names());
    // Making row 0 current also selects it, so "&Połącz" works at once on a non-empty book.
    if (connectionList->count() > 0)
        connectionList->setCurrentRow(0);
}

bool ConnectionsDialog::saveFromEditor(const QString& previousName)
{
    // The entry is read once, so the name that is checked is also the name that gets saved.
    const ConnectionEntry entry = m_editor.entry();
    // The file knows sections without regard to case: "Serwer" and "serwer"
    // are one entry, so another one's keys would be overwritten unasked.
    const QString other = m_book.storedName(entry.name);
    // For example, adding "SERWER" while "Serwer" exists gives other "Serwer" and an empty
    // previous name, so the user is asked. Renaming "Serwer" to "serwer" matches the previous
    // name, so there is no question. Answering no returns false and saves nothing.
    if (!other.isEmpty() && other.compare(previousName, Qt::CaseInsensitive) != 0
        && !Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"),
                                     QStringLiteral("Połączenie \"%1\" już istnieje.\rCzy chcesz je zastąpić?").arg(other)))
        return false;
    // A false return from save is reported as a port that is not a number.
    if (!m_book.save(entry, m_editor.portText(), previousName))
        Prompt::instance().message(this, QString::fromUtf8(kSitepushTitle), QStringLiteral("Podany nr. portu nie jest liczbą!"),
                                   QMessageBox::Ok, Prompt::Icon::None);
    // True even after the port message, so the caller still refills the list from the book.
    return true;
}

void ConnectionsDialog::addConnection()
{
    m_editor.prepareForNew();
    if (Modal::exec(&m_editor) != QDialog::Accepted)
        return;
    // When a replacement is declined, nothing is saved and the list is left as it was.
    if (saveFromEditor({}))
        fillList();
}

void ConnectionsDialog::editConnection()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The editor's current contents, with the port set back to 21, are the defaults given to read.
    ConnectionEntry defaults = m_editor.entry();
    defaults.port = 21;
    ConnectionEntry e = m_book.read(name, defaults);
    // The name is forced to the selected one, so the box shows it and the save receives it as the
    // previous name.
    e.name = name;
    m_editor.setEntry(e);
    if (Modal::exec(&m_editor) != QDialog::Accepted)
        return;
    if (saveFromEditor(name))
        fillList();
}

void ConnectionsDialog::deleteConnection()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"), QStringLiteral("Czy mam usunąć wybrane połączenie?")))
        return;
    m_book.erase(name);
    // Only the current row is dropped, with no refill; takeItem gives ownership of the item to the
    // caller, hence the delete.
    delete connectionList->takeItem(connectionList->currentRow());
}

void ConnectionsDialog::connectSelected()
{
    // With nothing selected, "&Połącz" closes the dialog as rejected, the same as cancel.
    if (selectedName().isEmpty())
        reject();
    else
        accept();
}

void ConnectionsDialog::cancelPick() { reject(); }

void ConnectionsDialog::pickOnDoubleClick()
{
    // Unlike "&Połącz", an empty selection here leaves the dialog open.
    if (!selectedName().isEmpty())
        accept();
}
