/*
 * Builds the lists dialog. Its first page composes an OL or UL from an item list driven by add,
 * remove, clear and sort buttons. Its second page composes a DL from a two-column grid whose row
 * count follows a spin box. The style box and the extra attributes belong to both pages. text()
 * reads whichever page is current into the FormsMarkup structs. accept() commits an open grid
 * cell, puts that text in place of the document's selection, then closes.
 */
#include "editor/dialogs/forms/listsdialog.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

// Enter accepts the dialog.
ListsDialog::ListsDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("wylicz"), QStringLiteral("Edytor wyliczeń:"), DialogKeys::Enter::Accept,
                   parent)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Tabs sit below the pages.
    m_pages->setTabPosition(QTabWidget::South);
    auto* lists = new QWidget;
    lists->setObjectName(QStringLiteral("TabSheet1"));
    auto* definitions = new QWidget;
    definitions->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addTab(lists, QStringLiteral("&Wyliczenia:"));
    m_pages->addTab(definitions, QStringLiteral("&Definicje"));

    // Position 0 is OL, as ListFields::kind expects.
    m_kind = choices(lists, "ComboBox1",
                     {QStringLiteral("Lista numerowana <OL>"), QStringLiteral("Lista nienumerowana <UL>")});
    m_start = spinBox(lists, "SpinEdit1", 0, 1000000);
    m_startLabel = label(lists, QStringLiteral("&Zacznij od:"), m_start);
    // Filled with the ordered names to match OL, the first kind; kindChanged refills it on each
    // kind change.
    m_type = choices(lists, "ComboBox3", FormsMarkup::typeNames(true));
    m_compact = checkBox(lists, "CheckBox1", QStringLiteral("&mniejsze odstępy"));
    m_itemText = lineEdit(lists, "Edit1");
    m_items = new QListWidget(lists);
    m_items->setObjectName(QStringLiteral("ListBox1"));
    // The four item buttons act only on the list box. Nothing here reads the edit except the add
    // button.
    auto* add = glyphButton(lists, "SpeedButton5", Glyphs::Glyph::Add, QStringLiteral("Dodaj"));
    auto* remove = glyphButton(lists, "SpeedButton8", Glyphs::Glyph::Delete, QStringLiteral("Usuń"));
    auto* clear = glyphButton(lists, "SpeedButton9", Glyphs::Glyph::Clear, QStringLiteral("Wyczyść"));
    auto* sort = glyphButton(lists, "SpeedButton10", Glyphs::Glyph::Sort, QStringLiteral("Sortuj"));
    auto* lg = new QGridLayout(lists);
    lg->addWidget(label(lists, QStringLiteral("&Rodzaj:"), m_kind), 0, 0);
    lg->addWidget(m_kind, 0, 1, 1, 3);
    lg->addWidget(m_startLabel, 1, 0);
    lg->addWidget(m_start, 1, 1);
    lg->addWidget(label(lists, QStringLiteral("&Typ:"), m_type), 2, 0);
    lg->addWidget(m_type, 2, 1, 1, 3);
    lg->addWidget(m_compact, 3, 0, 1, 4);
    lg->addWidget(label(lists, QStringLiteral("&Element:"), m_itemText), 4, 0);
    lg->addWidget(m_itemText, 4, 1, 1, 3);
    auto* itemButtons = new QVBoxLayout;
    for (QToolButton* b : {add, remove, clear, sort})
        itemButtons->addWidget(b);
    itemButtons->addStretch();
    lg->addWidget(m_items, 5, 0, 1, 3);
    lg->addLayout(itemButtons, 5, 3);

    // Minimum and starting value 1, matching the grid's single starting row.
    m_definitionCount = spinBox(definitions, "SpinEdit2", 1, 1000000, 1);
    // One row, two columns: term in column 0, definition in column 1, as text() reads them.
    m_definitions = new QTableWidget(1, 2, definitions);
    m_definitions->setObjectName(QStringLiteral("StringGrid1"));
    m_definitions->horizontalHeader()->hide();
    m_definitions->verticalHeader()->hide();
    m_definitions->horizontalHeader()->setStretchLastSection(true);
    auto* dg = new QGridLayout(definitions);
    dg->addWidget(label(definitions, QStringLiteral("&Liczba elementów:"), m_definitionCount), 0, 0);
    dg->addWidget(m_definitionCount, 0, 1);
    dg->addWidget(m_definitions, 1, 0, 1, 2);

    m_style = lineEdit(this, "Edit4");
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(label(this, QStringLiteral("&Styl:"), m_style));
    styleRow->addWidget(m_style);
    styleRow->addWidget(makeStyleButton(QStringLiteral("SpeedButton6"), m_style));

    // One attributes text for both pages; the tag follows the page showing.
    auto* attributesButton = makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Twylicz, [this] {
        // The lists page passes "ol" whichever kind the box holds.
        return m_pages->currentIndex() == 0 ? QStringLiteral("ol") : QStringLiteral("dl");
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(attributesButton);
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("wylicz.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(styleRow);
    layout->addLayout(buttons);

    connectGuarded(m_kind, &QComboBox::currentIndexChanged, this, [this](int) { kindChanged(); });
    // Appends the edit's text as it stands, empty or duplicate, and leaves the edit unchanged.
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { m_items->addItem(m_itemText->text()); });
    connectGuarded(remove, &QToolButton::clicked, this, [this](bool) {
        // Removes only when the current item is also selected; a current item without selection
        // stays.
        if (QListWidgetItem* item = m_items->currentItem(); item && item->isSelected())
            delete item;
    });
    connectGuarded(clear, &QToolButton::clicked, m_items, [w = m_items](bool) { w->clear(); });
    // Rebuilds the list from its texts alone: the items are copied, cleared and re-added in sorted
    // order.
    connectGuarded(sort, &QToolButton::clicked, this, [this](bool) {
        QStringList items;
        for (int i = 0; i < m_items->count(); ++i)
            items << m_items->item(i)->text();
        m_items->clear();
        m_items->addItems(FormsMarkup::sorted(items));
    });
    // Lowering the count drops bottom rows with their text. Raising it adds rows with no cell
    // items, which text() reads as empty.
    connectGuarded(m_definitionCount, &QSpinBox::valueChanged, m_definitions, [w = m_definitions](int v) { w->setRowCount(v); });
    // Fixed at its size hint, grown to at least 400 by 420.
    setFixedSize(sizeHint().expandedTo(QSize(400, 420)));
}

void ListsDialog::kindChanged()
{
    // Any index other than 1 shows the start row and the ordered type names, -1 included.
    const bool ordered = m_kind->currentIndex() != 1;
    m_startLabel->setVisible(ordered);
    m_start->setVisible(ordered);
    m_type->clear();
    m_type->addItems(FormsMarkup::typeNames(ordered));
    // No type selected, so until one is chosen typeValue gives "" and TYPE is written empty.
    m_type->setCurrentIndex(-1);
}

QString ListsDialog::text() const
{
    // Read once for both pages, so the text entered through the attributes button serves OL, UL
    // and DL alike.
    const QString extra = ExtraAttributes::get(ExtraAttributes::Dialog::Twylicz);
    if (m_pages->currentIndex() == 0) {
        // The combo indexes go through unchanged; FormsMarkup maps them to OL/UL and TYPE values.
        FormsMarkup::ListFields f;
        f.kind = m_kind->currentIndex();
        f.type = m_type->currentIndex();
        f.start = m_start->value();
        f.compact = m_compact->isChecked();
        f.style = m_style->text();
        f.extra = extra;
        for (int i = 0; i < m_items->count(); ++i)
            f.items << m_items->item(i)->text();
        return FormsMarkup::list(f);
    }
    FormsMarkup::DefinitionFields f;
    f.style = m_style->text();
    f.extra = extra;
    // Every grid row becomes a DT/DD pair. Cells never edited have no item and give empty strings.
    for (int row = 0; row < m_definitions->rowCount(); ++row) {
        const QTableWidgetItem* term = m_definitions->item(row, 0);
        const QTableWidgetItem* definition = m_definitions->item(row, 1);
        f.rows.append({term ? term->text() : QString(), definition ? definition->text() : QString()});
    }
    return FormsMarkup::definitionList(f);
}

void ListsDialog::accept()
{
    // A grid cell still open holds its text in the editor.
    DialogKeys::commitOpenEditor(focusWidget());
    // Replaces the selection with the current page's text; replaceSelection runs before the base
    // accept.
    Delivery::replaceSelection(services(), text());
    MarkupDialog::accept();
}

// The dialog lives on the stack for the modal run; closing writes nothing unless OK reached
// accept().
void ListsDialog::insertList(EditorServices& services)
{
    ListsDialog dialog(services);
    Modal::exec(&dialog);
}
