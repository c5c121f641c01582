#include "editor/dialogs/scripts/scriptdialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

// --- SCRIPT ---

ScriptDialog::ScriptDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("script"), QStringLiteral("Wstaw skrypt:"), DialogKeys::Enter::Ignore,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ComboBox1 = suggestions(this, "ComboBox1",
                            {QStringLiteral("JavaScript"), QStringLiteral("JavaScript1.1"), QStringLiteral("JavaScript1.2"),
                             QStringLiteral("JavaScript1.5"), QStringLiteral("JScript"), QStringLiteral("LiveScript"),
                             QStringLiteral("VBScript"), QStringLiteral("PHP")},
                            QStringLiteral("JavaScript"));
    ComboBox2 = suggestions(this, "ComboBox2",
                            {QStringLiteral("text/javascript"), QStringLiteral("text/tcl"), QStringLiteral("text/vbscript")},
                            QStringLiteral("text/javascript"));
    Edit1 = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    if (DocumentEditor* editor = services.CurrentEditor())
        Memo1->setPlainText(editor->selectedText());

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Język:"), ComboBox1), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Typ:"), ComboBox2), 1, 0);
    grid->addWidget(ComboBox2, 1, 1, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Lokalizacja:"), Edit1), 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(pick, 2, 2);
    grid->addWidget(label(this, QStringLiteral("O&pis skryptu (wstawiony jako komentarz):"), Memo1), 3, 0, 1, 3);
    grid->addWidget(Memo1, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton4"), ExtraAttributes::Dialog::Tscript));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton5"), QStringLiteral("script.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QStringLiteral("Lokalizacja:"),
                                    QStringLiteral("Pliki skryptów (*.vbs;*.js;*.bas;*.php;*.php3) (*.vbs *.js *.bas *.php "
                                                   "*.php3);;Wszystkie pliki (*.*) (*)"));
        if (!file.isEmpty())
            Edit1->setText(file);
    });
    setFixedSize(sizeHint().expandedTo(QSize(380, 320)));
}

ScriptsMarkup::ScriptFields ScriptDialog::fields() const
{
    ScriptsMarkup::ScriptFields f;
    f.language = ComboBox1->currentText();
    f.type = ComboBox2->currentText();
    f.source = Edit1->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tscript);
    f.comment = Memo1->toPlainText();
    return f;
}

void ScriptDialog::accept() { acceptText(ScriptsMarkup::script(fields())); }

QString ScriptDialog::sc_getscript() { return execForText(); }

void ScriptDialog::insertScript(EditorServices& services)
{
    ScriptDialog dialog(services);
    Delivery::launched(services, dialog.sc_getscript());
}

// --- window.open ---

WindowOpenDialog::WindowOpenDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("openfr"), QStringLiteral("Otwórz nowe okno:"), DialogKeys::Enter::Accept,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ComboBox1 = suggestions(this, "ComboBox1",
                            {QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:"),
                             QStringLiteral("news:"), QStringLiteral("telnet://")},
                            QStringLiteral("Wpisz ..."));
    QToolButton* pick = browseButton(this, "SpeedButton1");
    Edit1 = lineEdit(this, "Edit1");
    auto* group = new QGroupBox(QStringLiteral(" Atrybuty okna: "), this);
    static const char* const names[ScriptsMarkup::kFeatures] = {"menu", "pasekn", "paskis", "rozm",
                                                                "status", "lokali", "kat", "history"};
    static const char* const captions[ScriptsMarkup::kFeatures] = {
        "&menu", "&pasek narzędzi", "paski scroll&owania", "możliwość zmiany &rozmiaru",
        "linia s&tatusu", "okienko &lokalizacji", "&katalogi", "&historia"};
    auto* features = new QGridLayout(group);
    for (int i = 0; i < ScriptsMarkup::kFeatures; ++i) {
        m_features[i] = checkBox(group, names[i], QString::fromUtf8(captions[i]));
        features->addWidget(m_features[i], i / 2, i % 2);
    }
    SpinEdit1 = spinBox(this, "SpinEdit1", 0, 10000, 0, 5);
    SpinEdit2 = spinBox(this, "SpinEdit2", 0, 10000, 0, 5);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Adres URL zawartości okna:"), ComboBox1), 0, 0, 1, 2);
    grid->addWidget(ComboBox1, 1, 0);
    grid->addWidget(pick, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Tytuł okienka:"), Edit1), 2, 0, 1, 2);
    grid->addWidget(Edit1, 3, 0, 1, 2);
    grid->addWidget(group, 4, 0, 1, 2);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(label(this, QStringLiteral("&Szerokość okienka:"), SpinEdit1));
    sizes->addWidget(SpinEdit1);
    sizes->addWidget(label(this, QStringLiteral("&Wysokość okienka:"), SpinEdit2));
    sizes->addWidget(SpinEdit2);
    grid->addLayout(sizes, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("open.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QStringLiteral("Adres URL:"),
                                    QStringLiteral("Pliki internetowe (*.htm;*.html) (*.htm *.html);;Pliki HTML (*.html) "
                                                   "(*.html);;Wszystkie pliki (*.*) (*)"));
        if (!file.isEmpty())
            ComboBox1->setEditText(file);
    });
    setFixedSize(sizeHint());
}

ScriptsMarkup::WindowOpenFields WindowOpenDialog::fields() const
{
    ScriptsMarkup::WindowOpenFields f;
    f.address = ComboBox1->currentText();
    f.name = Edit1->text();
    for (int i = 0; i < ScriptsMarkup::kFeatures; ++i)
        f.features[i] = m_features[i]->isChecked();
    f.width = SpinEdit1->value();
    f.height = SpinEdit2->value();
    return f;
}

void WindowOpenDialog::accept()
{
    Delivery::insert(services(), ScriptsMarkup::windowOpen(fields()));
    MarkupDialog::accept();
}

void WindowOpenDialog::insertWindowOpen(EditorServices& services)
{
    WindowOpenDialog dialog(services);
    Modal::exec(&dialog);
}

// --- confirm, alert, prompt ---

DialogCallDialog::DialogCallDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("jsdialog"), QStringLiteral("Wstaw okienko dialogowe:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    RadioButton1 = new QRadioButton(QStringLiteral("&Komunikat"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("&Informacja"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("&Prompt"), this);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit1 = lineEdit(this, "Edit1");
    Edit2 = lineEdit(this, "Edit2");

    auto* grid = new QGridLayout;
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        kinds->addWidget(r);
    grid->addLayout(kinds, 0, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("In&formacja:"), Edit1), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Domyślna wartość:"), Edit2), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("jsdialog.html"),
                                      QStringLiteral("P&omoc")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(RadioButton3, &QRadioButton::toggled, Edit2, [w = Edit2](bool v) { w->setEnabled(v); });
    RadioButton1->setChecked(true);
    Edit2->setEnabled(false);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void DialogCallDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    RadioButton1->setChecked(true);
    Edit1->clear();
    Edit2->clear();
    Edit2->setEnabled(false);
}

QString DialogCallDialog::text() const
{
    using ScriptsMarkup::DialogKind;
    const DialogKind kind = RadioButton3->isChecked() ? DialogKind::Prompt
        : RadioButton2->isChecked()                   ? DialogKind::Alert
                                                      : DialogKind::Confirm;
    return ScriptsMarkup::dialogCall(kind, Edit1->text(), Edit2->text());
}

void DialogCallDialog::accept()
{
    Delivery::replaceSelection(services(), text());
    MarkupDialog::accept();
}

void DialogCallDialog::insertDialogCall(EditorServices& services)
{
    DialogCallDialog dialog(services);
    Modal::exec(&dialog);
}
