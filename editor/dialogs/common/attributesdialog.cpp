#include "editor/dialogs/common/attributesdialog.h"

#include "editor/dialogs/common/scriptfunctions.h"
#include "editor/dialogs/common/tagdefinition.h"
#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QPoint g_savedCaret;
QString g_loadedTag;

QComboBox* boldCombo(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Enter must reach the dialog as OK instead of adding an item.
    box->setInsertPolicy(QComboBox::NoInsert);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

QTreeWidget* reportList(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->header()->resizeSection(0, 100);
    list->header()->setStretchLastSection(true);
    return list;
}

// The first column starts at 100 pixels and widens for names the font
// would cut off ("SCROLLAMOUNT", "onMouseDown"), up to 200 pixels or half
// the list, whichever is more.
void fitFirstColumn(QTreeWidget* list)
{
    list->resizeColumnToContents(0);
    const int widest = qMax(200, list->width() / 2);
    list->header()->resizeSection(0, qBound(100, list->columnWidth(0), widest));
}

QPushButton* button(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QString withoutLineEnd(QString text)
{
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

void appendPair(QString& out, const QString& name, const QString& value)
{
    out += QLatin1Char(' ') + name + QStringLiteral("=\"") + withoutLineEnd(value) + QLatin1Char('"');
}

} // namespace

AttributesDialog::AttributesDialog(QWidget* parent, EventsDocument document)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("events_frm"));
    setWindowTitle(QStringLiteral("Atrybuty tagu:"));
    resize(390, 300);

    rmOutlookControl1 = new QToolBox(this);
    rmOutlookControl1->setObjectName(QStringLiteral("rmOutlookControl1"));

    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("rmOutlookPage1"));
    atr = reportList(QStringLiteral("atr"), {QStringLiteral("Atrybuty:"), QStringLiteral("Wartości:")}, page1);
    ComboBox2 = boldCombo(QStringLiteral("ComboBox2"), page1);
    ComboBox3 = boldCombo(QStringLiteral("ComboBox3"), page1);
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(2, 2, 2, 2);
    l1->addWidget(atr, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ComboBox2, 1);
    boxes->addWidget(ComboBox3, 1);
    l1->addLayout(boxes);

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("rmOutlookPage2"));
    ev = reportList(QStringLiteral("ev"), {QStringLiteral("Zdarzenia"), QStringLiteral("Procedury obsługi")}, page2);
    ComboBox1 = boldCombo(QStringLiteral("ComboBox1"), page2);
    auto* l2 = new QVBoxLayout(page2);
    l2->setContentsMargins(2, 2, 2, 2);
    l2->addWidget(ev, 1);
    l2->addWidget(ComboBox1);

    rmOutlookControl1->addItem(page1, QStringLiteral("Atrybuty"));
    rmOutlookControl1->addItem(page2, QStringLiteral("Zdarzenia"));
    rmOutlookControl1->setCurrentIndex(0);

    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("&Usuń"), QStringLiteral("Usuń atrybut"), this);
    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("&Wyczyść"), QStringLiteral("Usuń wszystkie"), this);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("&Dodaj"), QStringLiteral("Dodaj atrybut"), this);
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("&Ok"), {}, this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton4);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(rmOutlookControl1, 1);
    layout->addLayout(buttons);

    connectGuarded(ComboBox2, &QComboBox::editTextChanged, this, [this](const QString& t) { ComboBox2Change(t); });
    connectGuarded(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString& t) { ComboBox1Change(t); });
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this](bool) { SpeedButton2Click(); });
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this](bool) { SpeedButton3Click(); });
    connectGuarded(SpeedButton4, &QPushButton::clicked, this, [this](bool) { SpeedButton4Click(); });
    connectGuarded(ev, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { evClick(item); });
    connectGuarded(rmOutlookControl1, &QToolBox::currentChanged, this, [this](int index) {
        if (index == 0)
            rmOutlookPage1Enter();
    });
}

QPoint AttributesDialog::savedCaret() { return g_savedCaret; }
QString AttributesDialog::loadedTag() { return g_loadedTag; }

void AttributesDialog::loadelem(const QString& tag)
{
    if (m_document.caret)
        g_savedCaret = m_document.caret();
    g_loadedTag = tag;

    QStringList lines;
    QString error;
    switch (TagDefinitionFile::readLines(tag, &lines, &error)) {
    case TagDefinitionFile::Status::Missing:
        return;
    case TagDefinitionFile::Status::Unreadable:
        throw std::runtime_error(error.toStdString());
    case TagDefinitionFile::Status::Loaded:
        break;
    }
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3);
    ev->clear();
    atr->clear();
    ComboBox3->clear();
    ComboBox1->clear();
    ComboBox2->clear();
    const TagDefinition def = TagDefinitionFile::parse(lines);
    for (const TagAttributeRecord& a : def.attributes)
        ComboBox2->addItem(a.name);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText({});
    const QIcon eventIcon = style()->standardIcon(QStyle::SP_MediaPlay);
    for (const TagEventRecord& e : def.events) {
        auto* row = new QTreeWidgetItem(ev, {e.name});
        row->setIcon(0, eventIcon);
    }
    fitFirstColumn(ev);
}

void AttributesDialog::parsekeyword(const QString& values)
{
    const QSignalBlocker block(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems(TagDefinitionFile::splitValues(values));
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText({});
}

void AttributesDialog::LoadAttributeValues(const QString& name, const QString& tag)
{
    QStringList lines;
    if (TagDefinitionFile::readLines(tag, &lines) != TagDefinitionFile::Status::Loaded)
        return;
    // A name the file does not know offers no values (and keeps none of
    // another attribute's).
    parsekeyword(TagDefinitionFile::lookupValues(lines, name).value_or(QStringLiteral("not")));
}

void AttributesDialog::ComboBox2Change(const QString& text) { LoadAttributeValues(text, g_loadedTag); }

void AttributesDialog::ListScriptFunctions()
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    if (m_document.lines)
        ComboBox1->addItems(::ListScriptFunctions(m_document.lines()));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText({});
}

void AttributesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SpeedButton4->setIcon(Glyphs::dialogButton(1));
    rmOutlookControl1->widget(0)->update();
    rmOutlookControl1->widget(1)->update();
    const QPoint caret = m_document.caret ? m_document.caret() : QPoint();
    ListScriptFunctions();
    if (m_document.setCaret)
        m_document.setCaret(caret);
}

void AttributesDialog::SpeedButton1Click()
{
    auto* row = new QTreeWidgetItem(atr, {ComboBox2->currentText(), ComboBox3->currentText()});
    row->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    fitFirstColumn(atr);
}

void AttributesDialog::SpeedButton2Click()
{
    const QList<QTreeWidgetItem*> selected = atr->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

void AttributesDialog::SpeedButton3Click() { atr->clear(); }

void AttributesDialog::SpeedButton4Click()
{
    restoreCaret();
    accept();
}

void AttributesDialog::evClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setEditText(item->text(1));
}

void AttributesDialog::ComboBox1Change(const QString& text)
{
    const QList<QTreeWidgetItem*> selected = ev->selectedItems();
    if (!selected.isEmpty())
        selected.first()->setText(1, text);
}

void AttributesDialog::rmOutlookPage1Enter() { rmOutlookControl1->widget(0)->update(); }

void AttributesDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runGuarded([this] { SpeedButton4Click(); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void AttributesDialog::restoreCaret()
{
    if (m_document.setCaret && m_document.caret)
        m_document.setCaret(g_savedCaret);
}

void AttributesDialog::done(int result)
{
    restoreCaret();
    QDialog::done(result);
}

QString AttributesDialog::composedText(bool ok) const
{
    QString out;
    if (ok) {
        for (int i = 0; i < ev->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = ev->topLevelItem(i);
            if (!row->text(1).isEmpty())
                appendPair(out, row->text(0), row->text(1));
        }
    }
    for (int i = 0; i < atr->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = atr->topLevelItem(i);
        appendPair(out, row->text(0), row->text(1));
    }
    return out;
}

QString AttributesDialog::attr_getattr(const QString& tag)
{
    loadelem(tag);
    const bool ok = Modal::exec(this) == QDialog::Accepted;
    return composedText(ok);
}
