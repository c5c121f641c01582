/*
 * Two MarkupDialog subclasses build form controls: one builds a TEXTAREA, the other a SELECT with
 * OPTION rows. Each fields() copies the widgets, plus the dialog's ExtraAttributes text, into a
 * FormsMarkup fields struct. accept() turns that struct into markup and passes it to acceptText.
 * The getter runs execForText, and the static insert function creates the dialog on the stack and
 * gives the getter's result to Delivery::launched. The textarea reads the document's selection
 * once when it is built; the select reads it when its fields are taken.
 */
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

// Returns the current editor's selected text, or an empty string when no editor is open.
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
    m_name = lineEdit(this, "Edit1");
    // Columns and rows both range from 0 to 100000.
    m_cols = spinBox(this, "SpinEdit1", 0, 100000);
    m_rows = spinBox(this, "SpinEdit2", 0, 100000);
    m_readOnly = checkBox(this, "CheckBox1", QStringLiteral("tylko do &odczytu"));
    m_style = lineEdit(this, "Edit4");
    m_defaultText = new QPlainTextEdit(this);
    m_defaultText->setObjectName(QStringLiteral("Memo1"));
    // The selection is copied once, here. Later changes in the document do not reach the memo, and
    // the user may edit the memo before OK.
    m_defaultText->setPlainText(selectionOf(services));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa:"), m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Kolumn:"), m_cols), 1, 0);
    grid->addWidget(m_cols, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Wierszy:"), m_rows), 1, 2);
    grid->addWidget(m_rows, 1, 3);
    grid->addWidget(m_readOnly, 2, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 3, 0);
    grid->addWidget(m_style, 3, 1, 1, 3);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton5"), m_style), 3, 4);
    grid->addWidget(label(this, QStringLiteral("Tekst &domyślny:"), m_defaultText), 4, 0, 1, 5);
    grid->addWidget(m_defaultText, 5, 0, 1, 5);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tfmem));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("memo.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size is fixed at the layout's preferred size, grown to at least 380 by 320.
    setFixedSize(sizeHint().expandedTo(QSize(380, 320)));
}

FormsMarkup::TextareaFields TextareaDialog::fields() const
{
    FormsMarkup::TextareaFields f;
    f.name = m_name->text();
    f.cols = m_cols->value();
    f.rows = m_rows->value();
    f.readOnly = m_readOnly->isChecked();
    f.style = m_style->text();
    // This is read when the fields are taken, so the Tfmem text set in this or any earlier run of
    // the dialog is included.
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tfmem);
    f.text = m_defaultText->toPlainText();
    return f;
}

void TextareaDialog::accept() { acceptText(FormsMarkup::textarea(fields())); }

QString TextareaDialog::mem_getmemo() { return execForText(); }

// The dialog lives only for this call; the getter's text, empty on any close but OK, goes straight
// to Delivery::launched.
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
    m_name = lineEdit(this, "Edit1");
    m_size = spinBox(this, "SpinEdit1", 0, 100000);
    m_multiple = checkBox(this, "CheckBox2", QStringLiteral("&wybieranie wielu"));
    m_tab = checkBox(this, "CheckBox1", QStringLiteral("&tabulacja"));
    m_tabIndex = spinBox(this, "SpinEdit2", 0, 32767);
    // The tab index is disabled until the tab box is checked, and the toggle connection below
    // keeps the two in step. Its value is still read into the fields while it is disabled.
    m_tabIndex->setEnabled(false);
    m_style = lineEdit(this, "Edit4");
    m_optionText = lineEdit(this, "Edit2");
    m_optionValue = lineEdit(this, "Edit3");
    m_options = new QTreeWidget(this);
    m_options->setObjectName(QStringLiteral("ListView1"));
    m_options->setColumnCount(2);
    m_options->setHeaderLabels({QStringLiteral("Napis"), QStringLiteral("Wartość")});
    m_options->setRootIsDecorated(false);
    m_options->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Draws a border around every cell so the two columns read as a table.
    m_options->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    auto* add = glyphButton(this, "SpeedButton5", Glyphs::Glyph::Add, QStringLiteral("Dodaj element"));
    auto* remove = glyphButton(this, "SpeedButton6", Glyphs::Glyph::Delete, QStringLiteral("Usuń"));
    auto* clear = glyphButton(this, "SpeedButton7", Glyphs::Glyph::Clear, QStringLiteral("Wyczyść"));
    // Delete is bound to the options list only while the list has focus, so Delete in a line edit
    // still edits text.
    auto* del = new QShortcut(QKeySequence::Delete, m_options, nullptr, nullptr, Qt::WidgetShortcut);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa:"), m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("Roz&miar:"), m_size), 1, 0);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_multiple, 1, 2, 1, 2);
    grid->addWidget(m_tab, 2, 0);
    grid->addWidget(m_tabIndex, 2, 1);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 3, 0);
    grid->addWidget(m_style, 3, 1, 1, 2);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton8"), m_style), 3, 3);
    grid->addWidget(label(this, QStringLiteral("N&apis:"), m_optionText), 4, 0);
    grid->addWidget(m_optionText, 4, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("&Wartość:"), m_optionValue), 5, 0);
    grid->addWidget(m_optionValue, 5, 1, 1, 3);
    auto* rows = new QHBoxLayout;
    rows->addWidget(add);
    rows->addWidget(remove);
    rows->addWidget(clear);
    rows->addStretch();
    grid->addLayout(rows, 6, 0, 1, 4);
    grid->addWidget(m_options, 7, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tflist));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("lista.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(m_tab, &QCheckBox::toggled, m_tabIndex, [w = m_tabIndex](bool v) { w->setEnabled(v); });
    connectGuarded(add, &QToolButton::clicked, this, [this](bool) { addOption(); });
    connectGuarded(remove, &QToolButton::clicked, this, [this](bool) { deleteOption(); });
    connectGuarded(del, &QShortcut::activated, this, [this] { deleteOption(); });
    // Removes every option row at once, without a question.
    connectGuarded(clear, &QToolButton::clicked, m_options, [w = m_options](bool) { w->clear(); });
    // Uses the same fixed sizing as the textarea dialog, at least 380 by 400.
    setFixedSize(sizeHint().expandedTo(QSize(380, 400)));
}

// Appends a row with both fields as they are. Empty and duplicate rows are accepted, and the
// fields keep their text for the next row.
void SelectDialog::addOption() { new QTreeWidgetItem(m_options, {m_optionText->text(), m_optionValue->text()}); }

// Removes only the first selected row; deleting the item takes it out of the tree. With nothing
// selected, nothing happens.
void SelectDialog::deleteOption()
{
    const QList<QTreeWidgetItem*> chosen = m_options->selectedItems();
    if (!chosen.isEmpty())
        delete chosen.first();
}

FormsMarkup::SelectFields SelectDialog::fields() const
{
    FormsMarkup::SelectFields f;
    f.name = m_name->text();
    f.size = m_size->value();
    f.multiple = m_multiple->isChecked();
    f.tab = m_tab->isChecked();
    f.tabIndex = m_tabIndex->value();
    f.style = m_style->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tflist);
    // Rows become options in the order they appear in the list.
    for (int i = 0; i < m_options->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_options->topLevelItem(i);
        f.options.append({row->text(0), row->text(1)});
    }
    // The selection is read when fields() runs, from whichever editor is current at that moment.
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
