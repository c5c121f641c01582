/*
 * Tconnections shows the names in a ConnectionBook and lets the user add, edit or delete entries
 * and pick one to connect to. Adding and editing share one Taddconnection, run modally; an
 * accepted edit is written back with save, which is also given the old name, and then the list is
 * rebuilt from the book. Accepting the dialog means a connection was selected, and the caller
 * reads it through selectedName. Both the book and the editor are held by reference, so they must
 * outlive the dialog.
 */
#include "ftp/sitepush/conn_form.h"

#include "ftp/common/connectionbook.h"
#include "ftp/sitepush/add_connection.h"
#include "ftp/sitepush/ftp1.h"
#include "ftp/sitepush/keypreview.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Tconnections::Tconnections(ConnectionBook& book, Taddconnection& editor, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("connections"));
    setWindowTitle(QStringLiteral("Połączenia:"));

    JvListBox1 = new QListWidget(this);
    JvListBox1->setObjectName(QStringLiteral("JvListBox1"));
    JvListBox1->setMouseTracking(true);
    JvListBox1->setCursor(Qt::PointingHandCursor);
    connectGuarded(JvListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { JvListBox1DblClick(); });

    auto button = [this](const char* name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        // A button with no text shows only its icon, with the hint as its tool tip: add, delete
        // and edit do this, while "&Połącz" and "&Anuluj" show their text beside the icon.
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
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(del, &QToolButton::clicked, this, [this](bool) { SpeedButton2Click(); });
    connectGuarded(edit, &QToolButton::clicked, this, [this](bool) { SpeedButton3Click(); });
    connectGuarded(go, &QToolButton::clicked, this, [this](bool) { SpeedButton4Click(); });
    connectGuarded(cancel, &QToolButton::clicked, this, [this](bool) { SpeedButton5Click(); });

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
    layout->addWidget(JvListBox1);
    layout->addLayout(buttons);
    setFixedSize(320, 300);

    new KeyPreview(
        this, [this] { runGuarded([this] { SpeedButton4Click(); }); },
        [this] { runGuarded([this] { SpeedButton5Click(); }); });
    // The list is filled once here; afterwards only add, edit and delete change it.
    FormCreate();
}

void Tconnections::FormCreate()
{
    // An unreadable book shows as empty here; the error comes with the first save.
    try {
        FillList();
    } catch (const std::exception&) {
        JvListBox1->clear();
    }
}

QString Tconnections::selectedName() const
{
    const QListWidgetItem* item = JvListBox1->currentItem();
    // Both checks are needed: a current item can exist without being selected, and then no name is
    // returned.
    return item && item->isSelected() ? item->text() : QString();
}

void Tconnections::FillList()
{
    JvListBox1->clear();
    JvListBox1->addItems(m_book.names());
    // Making row 0 current also selects it, so "&Połącz" works right away when the book is not
    // empty.
    if (JvListBox1->count() > 0)
        JvListBox1->setCurrentRow(0);
}

void Tconnections::saveFromEditor(const QString& previousName)
{
    // A false return from save is shown as a port that is not a number; the caller refills the
    // list either way.
    if (!m_book.save(m_editor.entry(), m_editor.portText(), previousName))
        Prompt::instance().message(this, QString::fromUtf8(kSitepushTitle), QStringLiteral("Podany nr. portu nie jest liczbą!"),
                                   QMessageBox::Ok, Prompt::Icon::None);
}

void Tconnections::SpeedButton1Click()
{
    m_editor.prepareForNew();
    if (Modal::exec(&m_editor) != QDialog::Accepted)
        return;
    // An empty previous name tells save that the entry is new.
    saveFromEditor({});
    FillList();
}

void Tconnections::SpeedButton3Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The read is given the editor's current contents with the port reset to 21 as its defaults.
    // The name is then set to the selected one, so that the save below receives it as the previous
    // name.
    ConnectionEntry defaults = m_editor.entry();
    defaults.port = 21;
    ConnectionEntry e = m_book.read(name, defaults);
    e.name = name;
    m_editor.setEntry(e);
    if (Modal::exec(&m_editor) != QDialog::Accepted)
        return;
    saveFromEditor(name);
    FillList();
}

void Tconnections::SpeedButton2Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"), QStringLiteral("Czy mam usunąć wybrane połączenie?")))
        return;
    m_book.erase(name);
    // Only the current row is removed, and the list is not refilled; takeItem hands ownership of
    // the item to the caller, hence the delete.
    delete JvListBox1->takeItem(JvListBox1->currentRow());
}

void Tconnections::SpeedButton4Click()
{
    // With nothing selected, "&Połącz" closes the dialog as rejected, exactly like cancel.
    if (selectedName().isEmpty())
        reject();
    else
        accept();
}

void Tconnections::SpeedButton5Click() { reject(); }

void Tconnections::JvListBox1DblClick()
{
    // Unlike "&Połącz", an empty selection leaves the dialog open here rather than rejecting it.
    if (!selectedName().isEmpty())
        accept();
}
