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

const QStringList kCharsets = {QStringLiteral("iso-8859-2, utf-8"), QStringLiteral("iso-8859-1"),
                               QStringLiteral("iso-8859-2"), QStringLiteral("utf-8")};

} // namespace

FormEditorDialog::FormEditorDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("editforms"), QStringLiteral("Edytor formularzy:"), DialogKeys::Enter::Ignore,
                   parent)
    , m_highlighters(std::make_unique<Highlighters>())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* settings = new QWidget;
    settings->setObjectName(QStringLiteral("TabSheet1"));
    auto* objects = new QWidget;
    objects->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(settings, QStringLiteral("&Ustawienia"));
    PageControl1->addTab(objects, QStringLiteral("&Obiekty"));

    // "&Ustawienia": the FORM tag.
    ComboBox1 = suggestions(settings, "ComboBox1",
                            {QStringLiteral("http://"), QStringLiteral("mailto:"), QStringLiteral("gopher://"),
                             QStringLiteral("news:"), QStringLiteral("telnet:"), QStringLiteral("ftp://")},
                            QStringLiteral("http://"));
    ComboBox2 = suggestions(settings, "ComboBox2", {QStringLiteral("POST"), QStringLiteral("GET")});
    ComboBox3 = suggestions(settings, "ComboBox3",
                            {QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                             QStringLiteral("_parent")});
    ComboBox4 = suggestions(settings, "ComboBox4", kCharsets);
    ComboBox5 = suggestions(settings, "ComboBox5", kCharsets);
    ComboBox6 = suggestions(settings, "ComboBox6",
                            {QStringLiteral("image/jpeg, image/gif, image/png"), QStringLiteral("audio/mpeg, audio/basic"),
                             QStringLiteral("video/mpeg, video/quicktime")});
    Edit4 = lineEdit(settings, "Edit4");
    auto* sg = new QGridLayout(settings);
    sg->addWidget(label(settings, QStringLiteral("Akcj&a:"), ComboBox1), 0, 0);
    sg->addWidget(ComboBox1, 0, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("&Metoda:"), ComboBox2), 1, 0);
    sg->addWidget(ComboBox2, 1, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("Okno\ndo&celowe"), ComboBox3), 2, 0);
    sg->addWidget(ComboBox3, 2, 1, 1, 2);
    sg->addWidget(label(settings, QStringLiteral("&Kodowanie:"), ComboBox4), 3, 0);
    sg->addWidget(ComboBox4, 3, 1, 1, 2);
    auto* accepted = new QGroupBox(QStringLiteral("Wartości akceptowame przez serwer: "), settings);
    auto* ag = new QGridLayout(accepted);
    ag->addWidget(label(accepted, QStringLiteral("&Zestaw znaków:"), ComboBox5), 0, 0);
    ag->addWidget(ComboBox5, 0, 1);
    ag->addWidget(label(accepted, QStringLiteral("&Typy plików:"), ComboBox6), 1, 0);
    ag->addWidget(ComboBox6, 1, 1);
    sg->addWidget(accepted, 4, 0, 1, 3);
    sg->addWidget(label(settings, QStringLiteral("&Styl:"), Edit4), 5, 0);
    sg->addWidget(Edit4, 5, 1);
    sg->addWidget(makeStyleButton(QStringLiteral("SpeedButton6"), Edit4), 5, 2);
    sg->setRowStretch(6, 1);

    // "&Obiekty": the catalogue, the control's fields and the list.
    TreeView1 = new QListWidget(objects);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    for (int kind = 0; kind < FormsMarkup::kInputKinds; ++kind) {
        auto* item = new QListWidgetItem(FormsMarkup::catalogueText(FormsMarkup::InputKind(kind)), TreeView1);
        item->setData(Qt::UserRole, kind);
    }
    Edit1 = lineEdit(objects, "Edit1");
    Edit2 = lineEdit(objects, "Edit2");
    valueLabel = label(objects, QStringLiteral("&Wartość:"), Edit2);
    Panel1 = new QWidget(objects);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SpinEdit1 = spinBox(Panel1, "SpinEdit1", 0, 1000000);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->addWidget(label(Panel1, QStringLiteral("&Rozmiar:"), SpinEdit1));
    p1->addWidget(SpinEdit1);
    Panel2 = new QWidget(objects);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    SpinEdit2 = spinBox(Panel2, "SpinEdit2", 0, 1000000);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(label(Panel2, QStringLiteral("&Max.\ndlugość:"), SpinEdit2));
    p2->addWidget(SpinEdit2);
    ComboBox8 = choices(objects, "ComboBox8",
                        {QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"), QStringLiteral("BOTTOM"),
                         QStringLiteral("MIDDLE")});
    alignLabel = label(objects, QStringLiteral("Wyrównanie:"), ComboBox8);
    CheckBox1 = checkBox(objects, "CheckBox1", QStringLiteral("Tylko do &odczytu"));
    CheckBox2 = checkBox(objects, "CheckBox2", QStringLiteral("&Nieaktywny"));
    CheckBox3 = checkBox(objects, "CheckBox3", QStringLiteral("&Zaznaczony"));
    CheckBox4 = checkBox(objects, "CheckBox4", QStringLiteral("&Tab:"));
    SpinEdit3 = spinBox(objects, "SpinEdit3", 0, 32767);
    SpinEdit3->setEnabled(false);
    CheckBox5 = checkBox(objects, "CheckBox5", QStringLiteral("&HotKey"));
    ComboBox9 = choices(objects, "ComboBox9", FormsMarkup::accessKeys());
    ComboBox9->setEnabled(false);
    Edit3 = lineEdit(objects, "Edit3");
    auto* styleLabel = label(objects, QStringLiteral("&Styl:"), Edit3);
    QToolButton* styleButton = makeStyleButton(QStringLiteral("SpeedButton7"), Edit3);
    SynEdit1 = new DocumentEditor(objects);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    m_highlighters->apply(SynEdit1, HighlighterKind::Html);
    m_highlighters->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SynEdit1->setLineNumbersVisible(false);
    auto* add = new QPushButton(QStringLiteral("&Dodaj"), objects);
    add->setObjectName(QStringLiteral("SpeedButton5"));
    add->setAutoDefault(false);
    auto* clear = new QPushButton(QStringLiteral("&Wyczyść"), objects);
    clear->setObjectName(QStringLiteral("SpeedButton8"));
    clear->setAutoDefault(false);
    m_common = {alignLabel, ComboBox8, styleLabel, Edit3, styleButton, CheckBox2, CheckBox4, SpinEdit3, CheckBox5, ComboBox9};

    auto* og = new QGridLayout(objects);
    og->addWidget(label(objects, QStringLiteral("Dostępne elementy:"), TreeView1), 0, 0);
    og->addWidget(TreeView1, 1, 0, 8, 1);
    og->addWidget(label(objects, QStringLiteral("&Nazwa"), Edit1), 0, 1);
    og->addWidget(Edit1, 0, 2, 1, 3);
    og->addWidget(valueLabel, 1, 1);
    og->addWidget(Edit2, 1, 2, 1, 3);
    og->addWidget(Panel1, 2, 1, 1, 2);
    og->addWidget(Panel2, 2, 3, 1, 2);
    og->addWidget(alignLabel, 3, 1);
    og->addWidget(ComboBox8, 3, 2, 1, 3);
    og->addWidget(CheckBox1, 4, 1, 1, 2);
    og->addWidget(CheckBox2, 4, 3, 1, 2);
    og->addWidget(CheckBox3, 5, 1, 1, 2);
    og->addWidget(CheckBox4, 6, 1);
    og->addWidget(SpinEdit3, 6, 2);
    og->addWidget(CheckBox5, 6, 3);
    og->addWidget(ComboBox9, 6, 4);
    og->addWidget(styleLabel, 7, 1);
    og->addWidget(Edit3, 7, 2, 1, 2);
    og->addWidget(styleButton, 7, 4);
    auto* listLabel = label(objects, QStringLiteral("&Dodane elementy::"), SynEdit1);
    og->addWidget(listLabel, 9, 0, 1, 3);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(add);
    listButtons->addWidget(clear);
    og->addLayout(listButtons, 9, 3, 1, 2);
    og->addWidget(SynEdit1, 10, 0, 1, 5);
    og->setRowStretch(10, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("forms.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton4"), ExtraAttributes::Dialog::Teditforms));
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    connectGuarded(TreeView1, &QListWidget::currentRowChanged, this, [this](int) { showKind(); });
    connectGuarded(CheckBox4, &QCheckBox::toggled, SpinEdit3, [w = SpinEdit3](bool v) { w->setEnabled(v); });
    connectGuarded(CheckBox5, &QCheckBox::toggled, ComboBox9, [w = ComboBox9](bool v) { w->setEnabled(v); });
    connectGuarded(add, &QPushButton::clicked, this, [this](bool) { addControl(); });
    connectGuarded(clear, &QPushButton::clicked, this, [this](bool) { clearList(); });
    resize(sizeHint().expandedTo(QSize(620, 480)));
    setFixedSize(size());
}

FormEditorDialog::~FormEditorDialog() = default;

void FormEditorDialog::showKind()
{
    QListWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return;
    const FormsMarkup::InputVisibility v = visibility(FormsMarkup::InputKind(item->data(Qt::UserRole).toInt()));
    for (QWidget* w : m_common)
        w->setVisible(v.common);
    alignLabel->setVisible(v.align);
    Panel1->setVisible(v.size);
    Panel2->setVisible(v.maxLength);
    CheckBox1->setVisible(v.readOnly);
    CheckBox3->setVisible(v.checked);
    valueLabel->setText(v.valueCaption);
}

FormsMarkup::InputFields FormEditorDialog::inputFields() const
{
    FormsMarkup::InputFields f;
    f.name = Edit1->text();
    f.value = Edit2->text();
    f.size = SpinEdit1->value();
    f.maxLength = SpinEdit2->value();
    f.align = ComboBox8->currentText();
    f.readOnly = CheckBox1->isChecked();
    f.disabled = CheckBox2->isChecked();
    f.checked = CheckBox3->isChecked();
    f.tab = CheckBox4->isChecked();
    f.tabIndex = SpinEdit3->value();
    f.hotKey = CheckBox5->isChecked();
    f.accessKey = ComboBox9->currentText();
    f.style = Edit3->text();
    return f;
}

void FormEditorDialog::addControl()
{
    QListWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return;
    const QString tag = FormsMarkup::input(FormsMarkup::InputKind(item->data(Qt::UserRole).toInt()), inputFields());
    QString text = SynEdit1->text();
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    SynEdit1->setText(text + tag);
}

void FormEditorDialog::clearList()
{
    SynEdit1->setText(QString());
    for (int n = 1; n <= 9; ++n)
        SynEdit1->clearBookmark(n);
    SynEdit1->emptyUndoHistory();
}

FormsMarkup::FormFields FormEditorDialog::formFields() const
{
    FormsMarkup::FormFields f;
    f.action = ComboBox1->currentText();
    f.method = ComboBox2->currentText();
    f.target = ComboBox3->currentText();
    f.enctype = ComboBox4->currentText();
    f.acceptCharset = ComboBox5->currentText();
    f.accept = ComboBox6->currentText();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Teditforms);
    f.list = SynEdit1->text();
    if (DocumentEditor* editor = services().CurrentEditor())
        f.selection = editor->selectedText();
    return f;
}

void FormEditorDialog::accept() { acceptText(FormsMarkup::form(formFields())); }

QString FormEditorDialog::frm_getform() { return execForText(); }

void FormEditorDialog::insertForm(EditorServices& services)
{
    FormEditorDialog dialog(services);
    Delivery::launched(services, dialog.frm_getform());
}
