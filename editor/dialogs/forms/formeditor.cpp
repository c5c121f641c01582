/*
 * A two-page form builder. The first page holds the FORM tag's attributes. On the second page the
 * user picks an input kind from a catalogue and fills the fields that showKind makes visible for
 * that kind. addControl then appends the FormsMarkup::input tag to an HTML-highlighted editor that
 * holds the form's body. On OK, formFields collects the attributes, that body and the document's
 * current selection, and the result of FormsMarkup::form goes to acceptText. Catalogue rows carry
 * their kind as an integer in Qt::UserRole, which showKind and addControl convert back.
 */
#include "editor/dialogs/forms/formeditor.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/ui/errorbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

namespace {

// Shared suggestions for both the encoding box and the accepted character set box; the first entry
// offers two charsets in one text.
const QStringList kCharsets = {QStringLiteral("iso-8859-2, utf-8"), QStringLiteral("iso-8859-1"),
                               QStringLiteral("iso-8859-2"), QStringLiteral("utf-8")};

} // namespace

FormEditorDialog::FormEditorDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("editforms"), QStringLiteral("Edytor formularzy:"), DialogKeys::Enter::Ignore,
                   parent)
    , m_highlighters(std::make_unique<Highlighters>())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Both pages are created without a parent; addTab below gives them to the tab widget.
    auto* settings = new QWidget;
    settings->setObjectName(QStringLiteral("TabSheet1"));
    auto* objects = new QWidget;
    objects->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addTab(settings, QStringLiteral("&Ustawienia"));
    m_pages->addTab(objects, QStringLiteral("&Obiekty"));

    // "&Ustawienia": the FORM tag.
    m_action = suggestions(settings, "ComboBox1",
                           {QStringLiteral("http://"), QStringLiteral("mailto:"), QStringLiteral("gopher://"),
                            QStringLiteral("news:"), QStringLiteral("telnet:"), QStringLiteral("ftp://")},
                           QStringLiteral("http://"));
    m_method = suggestions(settings, "ComboBox2", {QStringLiteral("POST"), QStringLiteral("GET")});
    m_target = suggestions(settings, "ComboBox3",
                           {QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                            QStringLiteral("_parent")});
    m_enctype = suggestions(settings, "ComboBox4", kCharsets);
    m_acceptCharset = suggestions(settings, "ComboBox5", kCharsets);
    m_accept = suggestions(settings, "ComboBox6",
                           {QStringLiteral("image/jpeg, image/gif, image/png"), QStringLiteral("audio/mpeg, audio/basic"),
                            QStringLiteral("video/mpeg, video/quicktime")});
    m_formStyle = lineEdit(settings, "Edit4");
    auto* sg = new QGridLayout(settings);
    sg->addWidget(label(settings, QStringLiteral("Akcj&a:"), m_action), 0, 0);
    sg->addWidget(m_action, 0, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("&Metoda:"), m_method), 1, 0);
    sg->addWidget(m_method, 1, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("Okno\ndo&celowe"), m_target), 2, 0);
    sg->addWidget(m_target, 2, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("&Kodowanie:"), m_enctype), 3, 0);
    sg->addWidget(m_enctype, 3, 1, 1, 2);
    auto* accepted = new QGroupBox(QStringLiteral("Wartości akceptowame przez serwer: "), settings);
    auto* ag = new QGridLayout(accepted);
    ag->addWidget(label(accepted, QStringLiteral("&Zestaw znaków:"), m_acceptCharset), 0, 0);
    ag->addWidget(m_acceptCharset, 0, 1);
    ag->addWidget(label(accepted, QStringLiteral("&Typy plików:"), m_accept), 1, 0);
    ag->addWidget(m_accept, 1, 1);
    sg->addWidget(accepted, 4, 0, 1, 3);
    sg->addWidget(label(settings, QStringLiteral("&Styl:"), m_formStyle), 5, 0);
    sg->addWidget(m_formStyle, 5, 1);
    sg->addWidget(makeStyleButton(QStringLiteral("SpeedButton6"), m_formStyle), 5, 2);
    // Row 6 takes the spare height, so the settings stay at the top of the page.
    sg->setRowStretch(6, 1);

    // "&Obiekty": the catalogue, the control's fields and the list.
    m_catalogue = new QListWidget(objects);
    m_catalogue->setObjectName(QStringLiteral("TreeView1"));
    // Adds one catalogue row for each kind from 0 to kInputKinds - 1, in that order. The kind's
    // number is stored in the row, so the kind is read from the row rather than from its position.
    for (int kind = 0; kind < FormsMarkup::kInputKinds; ++kind) {
        auto* item = new QListWidgetItem(FormsMarkup::catalogueText(FormsMarkup::InputKind(kind)), m_catalogue);
        item->setData(Qt::UserRole, kind);
    }
    m_name = lineEdit(objects, "Edit1");
    m_value = lineEdit(objects, "Edit2");
    // Kept as a member because showKind renames it for each kind.
    m_valueLabel = label(objects, QStringLiteral("&Wartość:"), m_value);
    m_sizeRow = new QWidget(objects);
    m_sizeRow->setObjectName(QStringLiteral("Panel1"));
    m_size = spinBox(m_sizeRow, "SpinEdit1", 0, 1000000);
    auto* sizeLayout = new QHBoxLayout(m_sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(label(m_sizeRow, QStringLiteral("&Rozmiar:"), m_size));
    sizeLayout->addWidget(m_size);
    m_maxLengthRow = new QWidget(objects);
    m_maxLengthRow->setObjectName(QStringLiteral("Panel2"));
    m_maxLength = spinBox(m_maxLengthRow, "SpinEdit2", 0, 1000000);
    auto* maxLengthLayout = new QHBoxLayout(m_maxLengthRow);
    maxLengthLayout->setContentsMargins(0, 0, 0, 0);
    maxLengthLayout->addWidget(label(m_maxLengthRow, QStringLiteral("&Max.\ndlugość:"), m_maxLength));
    maxLengthLayout->addWidget(m_maxLength);
    m_align = choices(objects, "ComboBox8",
                      {QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"), QStringLiteral("BOTTOM"),
                       QStringLiteral("MIDDLE")});
    m_alignLabel = label(objects, QStringLiteral("Wyrównanie:"), m_align);
    m_readOnly = checkBox(objects, "CheckBox1", QStringLiteral("Tylko do &odczytu"));
    m_disabled = checkBox(objects, "CheckBox2", QStringLiteral("&Nieaktywny"));
    m_checked = checkBox(objects, "CheckBox3", QStringLiteral("&Zaznaczony"));
    m_tab = checkBox(objects, "CheckBox4", QStringLiteral("&Tab:"));
    m_tabIndex = spinBox(objects, "SpinEdit3", 0, 32767);
    // The tab index and the access key start disabled; the toggle connections below enable each
    // one with its checkbox. Their values are read into the fields either way.
    m_tabIndex->setEnabled(false);
    m_hotKey = checkBox(objects, "CheckBox5", QStringLiteral("&HotKey"));
    m_accessKey = choices(objects, "ComboBox9", FormsMarkup::accessKeys());
    m_accessKey->setEnabled(false);
    m_inputStyle = lineEdit(objects, "Edit3");
    auto* styleLabel = label(objects, QStringLiteral("&Styl:"), m_inputStyle);
    QToolButton* styleButton = makeStyleButton(QStringLiteral("SpeedButton7"), m_inputStyle);
    m_controlList = new DocumentEditor(objects);
    m_controlList->setObjectName(QStringLiteral("SynEdit1"));
    // The list is highlighted as HTML in the system's fixed-width font, without line numbers.
    m_highlighters->apply(m_controlList, HighlighterKind::Html);
    m_highlighters->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_controlList->setLineNumbersVisible(false);
    auto* add = new QPushButton(QStringLiteral("&Dodaj"), objects);
    add->setObjectName(QStringLiteral("SpeedButton5"));
    // Neither button is auto-default, so focusing one does not make it take Enter.
    add->setAutoDefault(false);
    auto* clear = new QPushButton(QStringLiteral("&Wyczyść"), objects);
    clear->setObjectName(QStringLiteral("SpeedButton8"));
    clear->setAutoDefault(false);
    // These widgets are shown or hidden together by the kind's common flag. The align label is one
    // of them, but showKind sets it from its own flag afterwards, so the label follows align while
    // the align box follows common.
    m_commonFields = {m_alignLabel, m_align, styleLabel, m_inputStyle, styleButton, m_disabled, m_tab, m_tabIndex, m_hotKey, m_accessKey};

    auto* og = new QGridLayout(objects);
    og->addWidget(label(objects, QStringLiteral("Dostępne elementy:"), m_catalogue), 0, 0);
    // The catalogue spans rows 1 to 8 of the first column, beside all the field rows.
    og->addWidget(m_catalogue, 1, 0, 8, 1);
    og->addWidget(label(objects, QStringLiteral("&Nazwa"), m_name), 0, 1);
    og->addWidget(m_name, 0, 2, 1, 3);
    og->addWidget(m_valueLabel, 1, 1);
    og->addWidget(m_value, 1, 2, 1, 3);
    og->addWidget(m_sizeRow, 2, 1, 1, 2);
    og->addWidget(m_maxLengthRow, 2, 3, 1, 2);
    og->addWidget(m_alignLabel, 3, 1);
    og->addWidget(m_align, 3, 2, 1, 3);
    og->addWidget(m_readOnly, 4, 1, 1, 2);
    og->addWidget(m_disabled, 4, 3, 1, 2);
    og->addWidget(m_checked, 5, 1, 1, 2);
    og->addWidget(m_tab, 6, 1);
    og->addWidget(m_tabIndex, 6, 2);
    og->addWidget(m_hotKey, 6, 3);
    og->addWidget(m_accessKey, 6, 4);
    og->addWidget(styleLabel, 7, 1);
    og->addWidget(m_inputStyle, 7, 2, 1, 2);
    og->addWidget(styleButton, 7, 4);
    auto* listLabel = label(objects, QStringLiteral("&Dodane elementy::"), m_controlList);
    og->addWidget(listLabel, 9, 0, 1, 3);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(add);
    listButtons->addWidget(clear);
    og->addLayout(listButtons, 9, 3, 1, 2);
    og->addWidget(m_controlList, 10, 0, 1, 5);
    // The list editor takes the spare height of the page.
    og->setRowStretch(10, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("forms.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton4"), ExtraAttributes::Dialog::Teditforms));
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The selection, not the current row: tabbing into the list makes its
    // first row current without choosing it.
    connectGuarded(m_catalogue, &QListWidget::itemSelectionChanged, this, [this] { showKind(); });
    connectGuarded(m_tab, &QCheckBox::toggled, m_tabIndex, [w = m_tabIndex](bool v) { w->setEnabled(v); });
    connectGuarded(m_hotKey, &QCheckBox::toggled, m_accessKey, [w = m_accessKey](bool v) { w->setEnabled(v); });
    connectGuarded(add, &QPushButton::clicked, this, [this](bool) { addControl(); });
    connectGuarded(clear, &QPushButton::clicked, this, [this](bool) { clearList(); });
    // The size is grown to at least 620 by 480 and then fixed, so showing or hiding fields for a
    // kind does not resize the dialog.
    resize(sizeHint().expandedTo(QSize(620, 480)));
    setFixedSize(size());
}

FormEditorDialog::~FormEditorDialog() = default;

// Returns the first selected catalogue row, or null when none is selected.
QListWidgetItem* FormEditorDialog::chosenEntry() const
{
    const QList<QListWidgetItem*> selected = m_catalogue->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void FormEditorDialog::showKind()
{
    // With no kind selected, the fields keep their last visibility.
    QListWidgetItem* item = chosenEntry();
    if (!item)
        return;
    const FormsMarkup::InputVisibility v = visibility(FormsMarkup::InputKind(item->data(Qt::UserRole).toInt()));
    for (QWidget* w : m_commonFields)
        w->setVisible(v.common);
    m_alignLabel->setVisible(v.align);
    m_sizeRow->setVisible(v.size);
    m_maxLengthRow->setVisible(v.maxLength);
    m_readOnly->setVisible(v.readOnly);
    m_checked->setVisible(v.checked);
    // The value field's caption changes with the kind and is taken from the visibility data.
    m_valueLabel->setText(v.valueCaption);
}

// Every field is read whether it is shown or hidden; hidden fields keep whatever they held for an
// earlier kind.
FormsMarkup::InputFields FormEditorDialog::inputFields() const
{
    FormsMarkup::InputFields f;
    f.name = m_name->text();
    f.value = m_value->text();
    f.size = m_size->value();
    f.maxLength = m_maxLength->value();
    f.align = m_align->currentText();
    f.readOnly = m_readOnly->isChecked();
    f.disabled = m_disabled->isChecked();
    f.checked = m_checked->isChecked();
    f.tab = m_tab->isChecked();
    f.tabIndex = m_tabIndex->value();
    f.hotKey = m_hotKey->isChecked();
    f.accessKey = m_accessKey->currentText();
    f.style = m_inputStyle->text();
    return f;
}

void FormEditorDialog::addControl()
{
    QListWidgetItem* item = chosenEntry();
    // Without a selected kind, the click does nothing.
    if (!item)
        return;
    const QString tag = FormsMarkup::input(FormsMarkup::InputKind(item->data(Qt::UserRole).toInt()), inputFields());
    QString text = m_controlList->text();
    // Each tag starts on its own line. A newline is added only when the list is not empty and does
    // not already end in one. Example: A becomes A, newline, tag; A followed by a newline gets the
    // tag directly; an empty list becomes the tag alone.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    m_controlList->setText(text + tag);
}

// Empties the list, its bookmarks 1 to 9 and its undo history, so Undo cannot bring the old
// controls back.
void FormEditorDialog::clearList()
{
    m_controlList->setText(QString());
    for (int n = 1; n <= 9; ++n)
        m_controlList->clearBookmark(n);
    m_controlList->emptyUndoHistory();
}

FormsMarkup::FormFields FormEditorDialog::formFields() const
{
    FormsMarkup::FormFields f;
    f.action = m_action->currentText();
    f.method = m_method->currentText();
    f.target = m_target->currentText();
    f.enctype = m_enctype->currentText();
    f.acceptCharset = m_acceptCharset->currentText();
    f.accept = m_accept->currentText();
    f.style = m_formStyle->text();
    // This is read when OK builds the form, so any Teditforms text set from the attributes button
    // is included.
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Teditforms);
    // The whole text of the list editor, including any hand edits, goes into the form.
    f.list = m_controlList->text();
    // The selection comes from whichever editor is current at this call; it stays empty when there
    // is none.
    if (DocumentEditor* editor = services().CurrentEditor())
        f.selection = editor->selectedText();
    return f;
}

void FormEditorDialog::accept() { acceptText(FormsMarkup::form(formFields())); }

QString FormEditorDialog::frm_getform() { return execForText(); }

// The dialog lives only for this call; the getter's text goes straight to Delivery::launched.
void FormEditorDialog::insertForm(EditorServices& services)
{
    FormEditorDialog dialog(services);
    Delivery::launched(services, dialog.frm_getform());
}
