/*
 * Builds three script dialogs on MarkupDialog: a SCRIPT tag with language, type, source and a
 * comment, a window.open call with eight window features and a size, and a confirm, alert or
 * prompt call. Each reads its widgets into a ScriptsMarkup fields struct or a set of arguments,
 * and ScriptsMarkup produces the text. The script dialog returns its text through execForText for
 * Delivery::launched. The window.open dialog inserts with Delivery::insert. The dialog-call one
 * replaces the editor's selection with Delivery::replaceSelection. The script dialog starts its
 * comment box from the current selection.
 */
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
    // Unlike the other dialogs here, this one sets Enter to Ignore, leaving the Enter key to the
    // multi-line comment box below.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Language and type are picked independently; nothing keeps the two consistent with each
    // other.
    m_language = suggestions(this, "ComboBox1",
                             {QStringLiteral("JavaScript"), QStringLiteral("JavaScript1.1"), QStringLiteral("JavaScript1.2"),
                              QStringLiteral("JavaScript1.5"), QStringLiteral("JScript"), QStringLiteral("LiveScript"),
                              QStringLiteral("VBScript"), QStringLiteral("PHP")},
                             QStringLiteral("JavaScript"));
    m_type = suggestions(this, "ComboBox2",
                         {QStringLiteral("text/javascript"), QStringLiteral("text/tcl"), QStringLiteral("text/vbscript")},
                         QStringLiteral("text/javascript"));
    m_source = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Memo1"));
    // The current selection becomes the starting comment. With no editor, the box starts empty.
    if (DocumentEditor* editor = services.CurrentEditor())
        m_comment->setPlainText(editor->selectedText());

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Język:"), m_language), 0, 0);
    grid->addWidget(m_language, 0, 1, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Typ:"), m_type), 1, 0);
    grid->addWidget(m_type, 1, 1, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Lokalizacja:"), m_source), 2, 0);
    grid->addWidget(m_source, 2, 1);
    grid->addWidget(pick, 2, 2);
    grid->addWidget(label(this, QStringLiteral("O&pis skryptu (wstawiony jako komentarz):"), m_comment), 3, 0, 1, 3);
    grid->addWidget(m_comment, 4, 0, 1, 3);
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
            m_source->setText(file);
    });
    // The dialog is at least 380 by 320 px, so the comment box keeps some room.
    setFixedSize(sizeHint().expandedTo(QSize(380, 320)));
}

ScriptsMarkup::ScriptFields ScriptDialog::fields() const
{
    ScriptsMarkup::ScriptFields f;
    f.language = m_language->currentText();
    f.type = m_type->currentText();
    f.source = m_source->text();
    // Extra attributes are read from the Tscript store at the moment fields() runs.
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tscript);
    f.comment = m_comment->toPlainText();
    return f;
}

// The tag is handed to execForText rather than inserted here; insertScript delivers it.
void ScriptDialog::accept() { acceptText(ScriptsMarkup::script(fields())); }

QString ScriptDialog::sc_getscript() { return execForText(); }

void ScriptDialog::insertScript(EditorServices& services)
{
    ScriptDialog dialog(services);
    // The text goes to Delivery::launched even when it is empty after a cancel.
    Delivery::launched(services, dialog.sc_getscript());
}

// --- window.open ---

WindowOpenDialog::WindowOpenDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("openfr"), QStringLiteral("Otwórz nowe okno:"), DialogKeys::Enter::Accept,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_address = suggestions(this, "ComboBox1",
                            {QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:"),
                             QStringLiteral("news:"), QStringLiteral("telnet://")},
                            QStringLiteral("Wpisz ..."));
    QToolButton* pick = browseButton(this, "SpeedButton1");
    m_windowName = lineEdit(this, "Edit1");
    auto* group = new QGroupBox(QStringLiteral(" Atrybuty okna: "), this);
    // names, captions, m_features and f.features are parallel by index over kFeatures entries.
    // Sizing the arrays by kFeatures makes the compiler reject extra initializers.
    static const char* const names[ScriptsMarkup::kFeatures] = {"menu", "pasekn", "paskis", "rozm",
                                                                "status", "lokali", "kat", "history"};
    static const char* const captions[ScriptsMarkup::kFeatures] = {
        "&menu", "&pasek narzędzi", "paski scroll&owania", "możliwość zmiany &rozmiaru",
        "linia s&tatusu", "okienko &lokalizacji", "&katalogi", "&historia"};
    auto* features = new QGridLayout(group);
    for (int i = 0; i < ScriptsMarkup::kFeatures; ++i) {
        // The captions are UTF-8 byte strings with Polish letters, so they are converted with
        // fromUtf8.
        m_features[i] = checkBox(group, names[i], QString::fromUtf8(captions[i]));
        // Two check boxes per row: for example, feature 5 lands in row 2, column 1.
        features->addWidget(m_features[i], i / 2, i % 2);
    }
    // Width and height each range from 0 to 10000.
    m_width = spinBox(this, "SpinEdit1", 0, 10000, 0, 5);
    m_height = spinBox(this, "SpinEdit2", 0, 10000, 0, 5);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Adres URL zawartości okna:"), m_address), 0, 0, 1, 2);
    grid->addWidget(m_address, 1, 0);
    grid->addWidget(pick, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Tytuł okienka:"), m_windowName), 2, 0, 1, 2);
    grid->addWidget(m_windowName, 3, 0, 1, 2);
    grid->addWidget(group, 4, 0, 1, 2);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(label(this, QStringLiteral("&Szerokość okienka:"), m_width));
    sizes->addWidget(m_width);
    sizes->addWidget(label(this, QStringLiteral("&Wysokość okienka:"), m_height));
    sizes->addWidget(m_height);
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
        // The address field is a combo box, so the chosen file goes in as its edit text.
        if (!file.isEmpty())
            m_address->setEditText(file);
    });
    // The size is exactly the layout's hint, with no minimum width added.
    setFixedSize(sizeHint());
}

ScriptsMarkup::WindowOpenFields WindowOpenDialog::fields() const
{
    ScriptsMarkup::WindowOpenFields f;
    // currentText returns whatever is in the combo box's edit line, typed or picked.
    f.address = m_address->currentText();
    f.name = m_windowName->text();
    for (int i = 0; i < ScriptsMarkup::kFeatures; ++i)
        f.features[i] = m_features[i]->isChecked();
    f.width = m_width->value();
    f.height = m_height->value();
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
    // The three radio buttons share one parent, so Qt lets only one of them be checked.
    m_confirm = new QRadioButton(QStringLiteral("&Komunikat"), this);
    m_confirm->setObjectName(QStringLiteral("RadioButton1"));
    m_alert = new QRadioButton(QStringLiteral("&Informacja"), this);
    m_alert->setObjectName(QStringLiteral("RadioButton2"));
    m_prompt = new QRadioButton(QStringLiteral("&Prompt"), this);
    m_prompt->setObjectName(QStringLiteral("RadioButton3"));
    m_message = lineEdit(this, "Edit1");
    m_defaultValue = lineEdit(this, "Edit2");

    auto* grid = new QGridLayout;
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* r : {m_confirm, m_alert, m_prompt})
        kinds->addWidget(r);
    grid->addLayout(kinds, 0, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("In&formacja:"), m_message), 1, 0);
    grid->addWidget(m_message, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Domyślna wartość:"), m_defaultValue), 2, 0);
    grid->addWidget(m_defaultValue, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("jsdialog.html"),
                                      QStringLiteral("P&omoc")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The receiver is the default-value field itself, so the connection ends with it. The field is
    // enabled only while prompt is checked.
    connectGuarded(m_prompt, &QRadioButton::toggled, m_defaultValue, [w = m_defaultValue](bool v) { w->setEnabled(v); });
    m_confirm->setChecked(true);
    // Checking confirm does not fire prompt's toggled signal, because prompt was never checked, so
    // the field is disabled by hand.
    m_defaultValue->setEnabled(false);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

// Each show starts over from confirm with empty fields, after the base class has handled the
// event.
void DialogCallDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    m_confirm->setChecked(true);
    m_message->clear();
    m_defaultValue->clear();
    // If prompt was not checked before, checking confirm sends no toggle, so this explicit disable
    // is what keeps the field off.
    m_defaultValue->setEnabled(false);
}

QString DialogCallDialog::text() const
{
    using ScriptsMarkup::DialogKind;
    // Prompt wins over alert, and confirm is the fallback when neither of those is checked.
    const DialogKind kind = m_prompt->isChecked() ? DialogKind::Prompt
        : m_alert->isChecked()                    ? DialogKind::Alert
                                                  : DialogKind::Confirm;
    return ScriptsMarkup::dialogCall(kind, m_message->text(), m_defaultValue->text());
}

void DialogCallDialog::accept()
{
    // The call replaces the selected text in the editor instead of being inserted beside it; the
    // base accept then closes the dialog.
    Delivery::replaceSelection(services(), text());
    MarkupDialog::accept();
}

void DialogCallDialog::insertDialogCall(EditorServices& services)
{
    DialogCallDialog dialog(services);
    Modal::exec(&dialog);
}
