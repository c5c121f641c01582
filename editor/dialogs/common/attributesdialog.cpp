/*
 * Composes extra attributes and event handlers for one tag in a tool dialog that stays on top.
 * attr_getattr calls loadTag, which saves the document's selection and the tag into file-scope
 * globals shared by every instance, then fills the attribute-name box and the event list from the
 * tag's definition file. Choosing a name re-reads that file to offer values; showing the dialog
 * lists the document's script functions as handler candidates. Every close goes through done,
 * which puts the saved selection back. composedText then joins the rows into " NAME=\"value\""
 * pairs.
 */
#include "editor/dialogs/common/attributesdialog.h"

#include "editor/dialogs/common/dialogbutton.h"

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

// Shared by all instances and kept after the dialog closes; g_savedSelection changes only when a
// loaded document offers a selection function.
AttributesSelection g_savedSelection;
QString g_loadedTag;

// Editable, bold combo box used for attribute names, values and handlers.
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

// Two columns, one selectable row at a time; the first column starts at 100 pixels and the last
// one stretches.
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
    // Example: contents 250 wide in a 300-wide list give max(200, 150) = 200, so the column is
    // 200; contents 60 wide are raised to 100.
    list->resizeColumnToContents(0);
    const int widest = qMax(200, list->width() / 2);
    list->header()->resizeSection(0, qBound(100, list->columnWidth(0), widest));
}

// Strips only trailing line ends, so "x\r\n" becomes "x" and inner breaks stay.
QString withoutLineEnd(QString text)
{
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Example: name "onclick" and value "go()\n" append ` onclick="go()"`.
void appendPair(QString& out, const QString& name, const QString& value)
{
    out += QLatin1Char(' ') + name + QStringLiteral("=\"") + withoutLineEnd(value) + QLatin1Char('"');
}

} // namespace

// Qt::Tool with WindowStaysOnTopHint keeps the dialog above the editor window while it is open.
AttributesDialog::AttributesDialog(QWidget* parent, AttributesDocument document)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("events_frm"));
    setWindowTitle(QStringLiteral("Atrybuty tagu:"));
    resize(390, 300);

    m_pages = new QToolBox(this);
    m_pages->setObjectName(QStringLiteral("rmOutlookControl1"));

    auto* attributesPage = new QWidget;
    attributesPage->setObjectName(QStringLiteral("rmOutlookPage1"));
    m_attributeList = reportList(QStringLiteral("atr"), {QStringLiteral("Atrybuty:"), QStringLiteral("Wartości:")}, attributesPage);
    m_attributeBox = boldCombo(QStringLiteral("ComboBox2"), attributesPage);
    m_valueBox = boldCombo(QStringLiteral("ComboBox3"), attributesPage);
    auto* attributesLayout = new QVBoxLayout(attributesPage);
    attributesLayout->setContentsMargins(2, 2, 2, 2);
    attributesLayout->addWidget(m_attributeList, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_attributeBox, 1);
    boxes->addWidget(m_valueBox, 1);
    attributesLayout->addLayout(boxes);

    auto* eventsPage = new QWidget;
    eventsPage->setObjectName(QStringLiteral("rmOutlookPage2"));
    m_eventList = reportList(QStringLiteral("ev"), {QStringLiteral("Zdarzenia"), QStringLiteral("Procedury obsługi")}, eventsPage);
    m_handlerBox = boldCombo(QStringLiteral("ComboBox1"), eventsPage);
    auto* eventsLayout = new QVBoxLayout(eventsPage);
    eventsLayout->setContentsMargins(2, 2, 2, 2);
    eventsLayout->addWidget(m_eventList, 1);
    eventsLayout->addWidget(m_handlerBox);

    m_pages->addItem(attributesPage, QStringLiteral("Atrybuty"));
    m_pages->addItem(eventsPage, QStringLiteral("Zdarzenia"));
    m_pages->setCurrentIndex(0);

    m_removeButton = dialogButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Usuń"), QStringLiteral("Usuń atrybut"), this);
    m_clearButton = dialogButton(QStringLiteral("SpeedButton3"), QStringLiteral("&Wyczyść"), QStringLiteral("Usuń wszystkie"), this);
    m_addButton = dialogButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Dodaj"), QStringLiteral("Dodaj atrybut"), this);
    m_okButton = dialogButton(QStringLiteral("SpeedButton4"), QStringLiteral("&Ok"), {}, this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_addButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connectGuarded(m_attributeBox, &QComboBox::editTextChanged, this, [this](const QString& t) { attributeNameChanged(t); });
    connectGuarded(m_handlerBox, &QComboBox::editTextChanged, this, [this](const QString& t) { handlerChanged(t); });
    connectGuarded(m_addButton, &QPushButton::clicked, this, [this](bool) { addAttribute(); });
    connectGuarded(m_removeButton, &QPushButton::clicked, this, [this](bool) { removeAttribute(); });
    connectGuarded(m_clearButton, &QPushButton::clicked, this, [this](bool) { clearAttributes(); });
    connectGuarded(m_okButton, &QPushButton::clicked, this, [this](bool) { confirm(); });
    connectGuarded(m_eventList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { eventClicked(item); });
    // Only index 0, the attributes page, gets a repaint on being shown.
    connectGuarded(m_pages, &QToolBox::currentChanged, this, [this](int index) {
        if (index == 0)
            attributesPageShown();
    });
}

// These read the globals, so they report the last loadTag of any instance, even after that dialog
// is gone.
AttributesSelection AttributesDialog::savedSelection() { return g_savedSelection; }
QPoint AttributesDialog::savedCaret() { return g_savedSelection.caret; }
QString AttributesDialog::loadedTag() { return g_loadedTag; }

void AttributesDialog::loadTag(const QString& tag)
{
    // The selection and tag are stored before the file is read, so a missing definition still
    // updates them.
    if (m_document.selection)
        g_savedSelection = m_document.selection();
    g_loadedTag = tag;

    QStringList lines;
    QString error;
    switch (TagDefinitionFile::readLines(tag, &lines, &error)) {
    case TagDefinitionFile::Status::Missing:
        // A missing definition returns before anything is cleared, so the lists keep whatever they
        // showed before.
        return;
    case TagDefinitionFile::Status::Unreadable:
        // Thrown before any widget is cleared; attr_getattr then never reaches exec.
        throw std::runtime_error(error.toStdString());
    case TagDefinitionFile::Status::Loaded:
        break;
    }
    // Blocking the boxes keeps clear() and addItem() from firing attributeNameChanged and
    // handlerChanged. The attribute rows already added are dropped as well.
    const QSignalBlocker b1(m_handlerBox), b2(m_attributeBox), b3(m_valueBox);
    m_eventList->clear();
    m_attributeList->clear();
    m_valueBox->clear();
    m_handlerBox->clear();
    m_attributeBox->clear();
    const TagDefinition def = TagDefinitionFile::parse(lines);
    for (const TagAttributeRecord& a : def.attributes)
        m_attributeBox->addItem(a.name);
    // No name is preselected, so no values are listed until the user picks or types one.
    m_attributeBox->setCurrentIndex(-1);
    m_attributeBox->setEditText({});
    const QIcon eventIcon = style()->standardIcon(QStyle::SP_MediaPlay);
    for (const TagEventRecord& e : def.events) {
        auto* row = new QTreeWidgetItem(m_eventList, {e.name});
        row->setIcon(0, eventIcon);
    }
    fitFirstColumn(m_eventList);
}

void AttributesDialog::listValues(const QString& values)
{
    const QSignalBlocker block(m_valueBox);
    m_valueBox->clear();
    // The items are the pieces that TagDefinitionFile::splitValues cuts from the values text.
    m_valueBox->addItems(TagDefinitionFile::splitValues(values));
    m_valueBox->setCurrentIndex(-1);
    m_valueBox->setEditText({});
}

void AttributesDialog::LoadAttributeValues(const QString& name, const QString& tag)
{
    QStringList lines;
    // The definition file is read again on every change of the name; anything but Loaded leaves
    // the value box as it was.
    if (TagDefinitionFile::readLines(tag, &lines) != TagDefinitionFile::Status::Loaded)
        return;
    // A name the file does not know offers no values (and keeps none of
    // another attribute's).
    listValues(TagDefinitionFile::lookupValues(lines, name).value_or(QStringLiteral("not")));
}

// Uses the globally loaded tag, not one stored in this instance.
void AttributesDialog::attributeNameChanged(const QString& text) { LoadAttributeValues(text, g_loadedTag); }

void AttributesDialog::ListScriptFunctions()
{
    const QSignalBlocker block(m_handlerBox);
    m_handlerBox->clear();
    // Without a lines function the box is left empty.
    if (m_document.lines)
        m_handlerBox->addItems(::ListScriptFunctions(m_document.lines()));
    m_handlerBox->setCurrentIndex(-1);
    m_handlerBox->setEditText({});
}

void AttributesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Re-centred on the primary screen's available area each time it is shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_okButton->setIcon(Glyphs::dialogButton(1));
    m_pages->widget(0)->update();
    m_pages->widget(1)->update();
    // The candidates are read from the lines; the document's caret and
    // selection stay as they are.
    ListScriptFunctions();
}

void AttributesDialog::addAttribute()
{
    // Takes whatever both boxes show, empty text included; the same name can be added more than
    // once.
    auto* row = new QTreeWidgetItem(m_attributeList, {m_attributeBox->currentText(), m_valueBox->currentText()});
    row->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    fitFirstColumn(m_attributeList);
}

void AttributesDialog::removeAttribute()
{
    const QList<QTreeWidgetItem*> selected = m_attributeList->selectedItems();
    // Deleting a QTreeWidgetItem also removes it from its tree; with single selection there is at
    // most one row to delete.
    if (!selected.isEmpty())
        delete selected.first();
}

void AttributesDialog::clearAttributes() { m_attributeList->clear(); }

void AttributesDialog::confirm() { accept(); }

void AttributesDialog::eventClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Blocked so that showing a row's handler does not run handlerChanged and write the text back.
    const QSignalBlocker block(m_handlerBox);
    m_handlerBox->setEditText(item->text(1));
}

void AttributesDialog::handlerChanged(const QString& text)
{
    const QList<QTreeWidgetItem*> selected = m_eventList->selectedItems();
    // With no event row selected, the typed text reaches no row.
    if (!selected.isEmpty())
        selected.first()->setText(1, text);
}

void AttributesDialog::attributesPageShown() { m_pages->widget(0)->update(); }

void AttributesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms even while a combo box has focus, since NoInsert keeps the box from taking
    // the key for a new item.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runGuarded([this] { confirm(); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The whole selection, not only the caret: the dialog that asked for the
// attributes replaces it on its own OK.
void AttributesDialog::restoreSelection()
{
    // Writes back the selection from the latest loadTag of any instance, and only when both
    // document functions exist.
    if (m_document.setSelection && m_document.selection)
        m_document.setSelection(g_savedSelection);
}

void AttributesDialog::done(int result)
{
    // done runs for accept and reject alike, so the selection is restored on every close that goes
    // through it.
    restoreSelection();
    QDialog::done(result);
}

QString AttributesDialog::composedText(bool ok) const
{
    // Example: event onclick with handler "go()" and attribute WIDTH with value 10 give `
    // onclick="go()" WIDTH="10"` on OK, but only ` WIDTH="10"` otherwise.
    QString out;
    if (ok) {
        for (int i = 0; i < m_eventList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = m_eventList->topLevelItem(i);
            // Events without a handler are left out; attribute rows are all written, even when
            // their value is empty.
            if (!row->text(1).isEmpty())
                appendPair(out, row->text(0), row->text(1));
        }
    }
    for (int i = 0; i < m_attributeList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_attributeList->topLevelItem(i);
        appendPair(out, row->text(0), row->text(1));
    }
    return out;
}

QString AttributesDialog::attr_getattr(const QString& tag)
{
    // Any exception from loadTag propagates out of here before the dialog is shown.
    loadTag(tag);
    const bool ok = Modal::exec(this) == QDialog::Accepted;
    return composedText(ok);
}
