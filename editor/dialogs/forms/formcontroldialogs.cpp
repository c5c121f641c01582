#include "editor/dialogs/forms/formcontroldialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DialogFields;

namespace {

QString selectionOf(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

} // namespace

// --- TEXTAREA ---

TextareaDialog::TextareaDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("fmem"), QStringLiteral("Okienko tekstowe:"), DialogKeys::Enter::Ignore,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Edit1 = lineEdit(this, "Edit1");
    SpinEdit1 = spinBox(this, "SpinEdit1", 0, 100000);
    SpinEdit2 = spinBox(this, "SpinEdit2", 0, 100000);
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("tylko do &odczytu"));
    Edit4 = lineEdit(this, "Edit4");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(selectionOf(services));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa:"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Kolumn:"), SpinEdit1), 1, 0);
    grid->addWidget(SpinEdit1, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Wierszy:"), SpinEdit2), 1, 2);
    grid->addWidget(SpinEdit2, 1, 3);
    grid->addWidget(CheckBox1, 2, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 3, 0);
    grid->addWidget(Edit4, 3, 1, 1, 3);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton5"), Edit4), 3, 4);
    grid->addWidget(label(this, QStringLiteral("Tekst &domyślny:"), Memo1), 4, 0, 1, 5);
    grid->addWidget(Memo1, 5, 0, 1, 5);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tfmem));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("memo.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 320)));
}

FormsMarkup::TextareaFields TextareaDialog::fields() const
{
    FormsMarkup::TextareaFields f;
    f.name = Edit1->text();
    f.cols = SpinEdit1->value();
    f.rows = SpinEdit2->value();
    f.readOnly = CheckBox1->isChecked();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tfmem);
    f.text = Memo1->toPlainText();
    return f;
}

void TextareaDialog::accept() { acceptText(FormsMarkup::textarea(fields())); }

QString TextareaDialog::mem_getmemo() { return execForText(); }

void TextareaDialog::insertTextarea(EditorServices& services)
{
    TextareaDialog dialog(services);
    Delivery::launched(services, dialog.mem_getmemo());
}

// --- SELECT ---

SelectDialog::SelectDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("flist"), QStringLiteral("Edytor list wyboru:"), DialogKeys::Enter::Accept,
                   parent)
{
    Edit1 = lineEdit(this, "Edit1");
    SpinEdit1 = spinBox(this, "SpinEdit1", 0, 100000);
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("&wybieranie wielu"));
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("&tabulacja"));
    SpinEdit2 = spinBox(this, "SpinEdit2", 0, 32767);
    SpinEdit2->setEnabled(false);
    Edit4 = lineEdit(this, "Edit4");
    Edit2 = lineEdit(this, "Edit2");
    Edit3 = lineEdit(this, "Edit3");
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Napis"), QStringLiteral("Wartość")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    auto* add = glyphButton(this, "SpeedButton5", "add", QStringLiteral("Dodaj element"));
    auto* remove = glyphButton(this, "SpeedButton6", "delete", QStringLiteral("Usuń"));
    auto* clear = glyphButton(this, "SpeedButton7", "clear", QStringLiteral("Wyczyść"));
    auto* del = new QShortcut(QKeySequence::Delete, ListView1, nullptr, nullptr, Qt::WidgetShortcut);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa:"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("Roz&miar:"), SpinEdit1), 1, 0);
    grid->addWidget(SpinEdit1, 1, 1);
    grid->addWidget(CheckBox2, 1, 2, 1, 2);
    grid->addWidget(CheckBox1, 2, 0);
    grid->addWidget(SpinEdit2, 2, 1);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 3, 0);
    grid->addWidget(Edit4, 3, 1, 1, 2);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton8"), Edit4), 3, 3);
    grid->addWidget(label(this, QStringLiteral("N&apis:"), Edit2), 4, 0);
    grid->addWidget(Edit2, 4, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("&Wartość:"), Edit3), 5, 0);
    grid->addWidget(Edit3, 5, 1, 1, 3);
    auto* rows = new QHBoxLayout;
    rows->addWidget(add);
    rows->addWidget(remove);
    rows->addWidget(clear);
    rows->addStretch();
    grid->addLayout(rows, 6, 0, 1, 4);
    grid->addWidget(ListView1, 7, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tflist));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("lista.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(CheckBox1, &QCheckBox::toggled, SpinEdit2, [w = SpinEdit2](bool v) { w->setEnabled(v); });
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { addOption(); });
    connectGuarded(remove, &QToolButton::clicked, this, [this](bool) { deleteOption(); });
    connectGuarded(del, &QShortcut::activated, this, [this] { deleteOption(); });
    connectGuarded(clear, &QToolButton::clicked, ListView1, [w = ListView1](bool) { w->clear(); });
    setFixedSize(sizeHint().expandedTo(QSize(380, 400)));
}

void SelectDialog::addOption() { new QTreeWidgetItem(ListView1, {Edit2->text(), Edit3->text()}); }

void SelectDialog::deleteOption()
{
    const QList<QTreeWidgetItem*> chosen = ListView1->selectedItems();
    if (!chosen.isEmpty())
        delete chosen.first();
}

FormsMarkup::SelectFields SelectDialog::fields() const
{
    FormsMarkup::SelectFields f;
    f.name = Edit1->text();
    f.size = SpinEdit1->value();
    f.multiple = CheckBox2->isChecked();
    f.tab = CheckBox1->isChecked();
    f.tabIndex = SpinEdit2->value();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tflist);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(i);
        f.options.append({row->text(0), row->text(1)});
    }
    f.selection = selectionOf(services());
    return f;
}

void SelectDialog::accept() { acceptText(FormsMarkup::select(fields())); }

QString SelectDialog::lst_getlist() { return execForText(); }

void SelectDialog::insertSelect(EditorServices& services)
{
    SelectDialog dialog(services);
    Delivery::launched(services, dialog.lst_getlist());
}
