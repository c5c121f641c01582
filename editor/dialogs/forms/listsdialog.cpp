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

ListsDialog::ListsDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("wylicz"), QStringLiteral("Edytor wyliczeń:"), DialogKeys::Enter::Accept,
                   parent)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    auto* lists = new QWidget;
    lists->setObjectName(QStringLiteral("TabSheet1"));
    auto* definitions = new QWidget;
    definitions->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(lists, QStringLiteral("&Wyliczenia:"));
    PageControl1->addTab(definitions, QStringLiteral("&Definicje"));

    ComboBox1 = choices(lists, "ComboBox1",
                        {QStringLiteral("Lista numerowana <OL>"), QStringLiteral("Lista nienumerowana <UL>")});
    SpinEdit1 = spinBox(lists, "SpinEdit1", 0, 1000000);
    startLabel = label(lists, QStringLiteral("&Zacznij od:"), SpinEdit1);
    ComboBox3 = choices(lists, "ComboBox3", FormsMarkup::typeNames(true));
    CheckBox1 = checkBox(lists, "CheckBox1", QStringLiteral("&mniejsze odstępy"));
    Edit1 = lineEdit(lists, "Edit1");
    ListBox1 = new QListWidget(lists);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* add = glyphButton(lists, "SpeedButton5", "add", QStringLiteral("Dodaj"));
    auto* remove = glyphButton(lists, "SpeedButton8", "delete", QStringLiteral("Usuń"));
    auto* clear = glyphButton(lists, "SpeedButton9", "clear", QStringLiteral("Wyczyść"));
    auto* sort = glyphButton(lists, "SpeedButton10", "sort", QStringLiteral("Sortuj"));
    auto* lg = new QGridLayout(lists);
    lg->addWidget(label(lists, QStringLiteral("&Rodzaj:"), ComboBox1), 0, 0);
    lg->addWidget(ComboBox1, 0, 1, 1, 3);
    lg->addWidget(startLabel, 1, 0);
    lg->addWidget(SpinEdit1, 1, 1);
    lg->addWidget(label(lists, QStringLiteral("&Typ:"), ComboBox3), 2, 0);
    lg->addWidget(ComboBox3, 2, 1, 1, 3);
    lg->addWidget(CheckBox1, 3, 0, 1, 4);
    lg->addWidget(label(lists, QStringLiteral("&Element:"), Edit1), 4, 0);
    lg->addWidget(Edit1, 4, 1, 1, 3);
    auto* itemButtons = new QVBoxLayout;
    for (QToolButton* b : {add, remove, clear, sort})
        itemButtons->addWidget(b);
    itemButtons->addStretch();
    lg->addWidget(ListBox1, 5, 0, 1, 3);
    lg->addLayout(itemButtons, 5, 3);

    SpinEdit2 = spinBox(definitions, "SpinEdit2", 1, 1000000, 1);
    StringGrid1 = new QTableWidget(1, 2, definitions);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* dg = new QGridLayout(definitions);
    dg->addWidget(label(definitions, QStringLiteral("&Liczba elementów:"), SpinEdit2), 0, 0);
    dg->addWidget(SpinEdit2, 0, 1);
    dg->addWidget(StringGrid1, 1, 0, 1, 2);

    Edit4 = lineEdit(this, "Edit4");
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(label(this, QStringLiteral("&Styl:"), Edit4));
    styleRow->addWidget(Edit4);
    styleRow->addWidget(makeStyleButton(QStringLiteral("SpeedButton6"), Edit4));

    // One attributes text for both pages; the tag follows the page showing.
    auto* attributesButton = makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Twylicz, [this] {
        return PageControl1->currentIndex() == 0 ? QStringLiteral("ol") : QStringLiteral("dl");
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(attributesButton);
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("wylicz.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(styleRow);
    layout->addLayout(buttons);

    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { kindChanged(); });
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { ListBox1->addItem(Edit1->text()); });
    connectGuarded(remove, &QToolButton::clicked, this, [this](bool) {
        if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected())
            delete item;
    });
    connectGuarded(clear, &QToolButton::clicked, ListBox1, [w = ListBox1](bool) { w->clear(); });
    connectGuarded(sort, &QToolButton::clicked, this, [this](bool) {
        QStringList items;
        for (int i = 0; i < ListBox1->count(); ++i)
            items << ListBox1->item(i)->text();
        ListBox1->clear();
        ListBox1->addItems(FormsMarkup::sorted(items));
    });
    connectGuarded(SpinEdit2, &QSpinBox::valueChanged, StringGrid1, [w = StringGrid1](int v) { w->setRowCount(v); });
    setFixedSize(sizeHint().expandedTo(QSize(400, 420)));
}

void ListsDialog::kindChanged()
{
    const bool ordered = ComboBox1->currentIndex() != 1;
    startLabel->setVisible(ordered);
    SpinEdit1->setVisible(ordered);
    ComboBox3->clear();
    ComboBox3->addItems(FormsMarkup::typeNames(ordered));
    ComboBox3->setCurrentIndex(-1);
}

QString ListsDialog::text() const
{
    const QString extra = ExtraAttributes::get(ExtraAttributes::Dialog::Twylicz);
    if (PageControl1->currentIndex() == 0) {
        FormsMarkup::ListFields f;
        f.kind = ComboBox1->currentIndex();
        f.type = ComboBox3->currentIndex();
        f.start = SpinEdit1->value();
        f.compact = CheckBox1->isChecked();
        f.style = Edit4->text();
        f.extra = extra;
        for (int i = 0; i < ListBox1->count(); ++i)
            f.items << ListBox1->item(i)->text();
        return FormsMarkup::list(f);
    }
    FormsMarkup::DefinitionFields f;
    f.style = Edit4->text();
    f.extra = extra;
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        const QTableWidgetItem* term = StringGrid1->item(row, 0);
        const QTableWidgetItem* definition = StringGrid1->item(row, 1);
        f.rows.append({term ? term->text() : QString(), definition ? definition->text() : QString()});
    }
    return FormsMarkup::definitionList(f);
}

void ListsDialog::accept()
{
    // A grid cell still open holds its text in the editor.
    DialogKeys::commitOpenEditor(focusWidget());
    Delivery::replaceSelection(services(), text());
    MarkupDialog::accept();
}

void ListsDialog::insertList(EditorServices& services)
{
    ListsDialog dialog(services);
    Modal::exec(&dialog);
}
