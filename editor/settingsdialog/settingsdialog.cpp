/*
 * A tabbed settings dialog that copies the program settings into its widgets on construction and
 * copies them back in accept(). Its colour page edits one highlighter at a time: choosing a scheme
 * makes it active, loads its sample text into a read-only editor and lists its attributes.
 * Choosing an attribute fills the colour lists and style boxes, and each later change writes
 * straight into the active highlighter. The m_showing flag separates these two directions so that
 * filling the widgets is never taken for a user edit. On OK the highlighters are saved to the
 * registry and the other fields go to the in-memory settings.
 */
#include "editor/settingsdialog/settingsdialog.h"

#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/services/settings.h"
#include "editor/settingsdialog/colortable.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Returns the same pointer it is given, so that a widget can be created, named and stored in one
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

struct Scheme {
    const char* caption;
    HighlighterKind kind;
};

// The row order here is the order of the entries in m_highlighterList, so a combo index indexes
// this array directly.
const Scheme kSchemes[] = {
    {"HTML", HighlighterKind::Html},
    {"PHP", HighlighterKind::Php},
    {"JS", HighlighterKind::JavaScript},
    {"STYLE", HighlighterKind::Css},
    {"XML", HighlighterKind::Xml},
};

} // namespace

// The pages are built first because the build functions create the member widgets that the
// settings code below reads and writes.
SettingsDialog::SettingsDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_highlighters(services.highlighters())
{
    setObjectName(QStringLiteral("frm_setfrm"));
    setWindowTitle(QStringLiteral("Ustawienia programu:"));

    auto* layout = new QVBoxLayout(this);
    auto* pages = named(new QTabWidget(this), "PageControl1");
    pages->addTab(buildPathsPage(), QStringLiteral("&Wstawiane ścieżki"));
    pages->addTab(buildTypingPage(), QStringLiteral("&Pisanie kodu"));
    pages->addTab(buildPreviewPage(), QStringLiteral("P&odgląd"));
    pages->addTab(buildColoursPage(), QStringLiteral("&Kolorowanie kodu"));
    auto* editorPage = named(new QWidget, "TabSheet5");
    auto* el = new QVBoxLayout(editorPage);
    el->addWidget(new QLabel(QStringLiteral("Ta strona ustawień jest chwilowo niedostępna."), editorPage));
    pages->addTab(editorPage, QStringLiteral("&Edytor"));
    // Tab 4 is the fifth tab added, the placeholder "Edytor" page, so it shows but cannot be
    // opened.
    pages->setTabEnabled(4, false);
    layout->addWidget(pages);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Panel ustawień jest w wersji beta i w kolejnych wersjach "
                                                "programu zostanie rozbudowany."),
                                 this));
    bottom->addStretch();
    // This is the only button. Cancelling goes through Esc, and accept() is the only path that
    // stores anything.
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), "SpeedButton1");
    ok->setIcon(Glyphs::dialogButton(1));
    ok->setDefault(true);
    // Enter is OK and Esc cancels wherever the focus is (the sample editor too).
    DialogKeys::install(this, DialogKeys::Enter::Accept);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    // FormCreate: the fields from memory.
    const ProgramSettings& s = m_services.settings();
    // setText emits textChanged, which also ticks m_fromServer for a non-empty host; the next line
    // sets the same state directly.
    m_host->setText(s.PreviewHost);
    // No flag is stored for preview from a server. The box is ticked exactly when a host address
    // is saved.
    m_fromServer->setChecked(!s.PreviewHost.isEmpty());
    m_absolute->setChecked(s.PathAbsolute);
    m_relative->setChecked(s.PathRelative);
    m_copy->setChecked(s.PathCopy);
    m_resourceFolder->setText(s.ResourceFolder);
    // Matches the rule kept by the radio buttons' toggled handler: the folder can be edited only
    // in copy mode.
    m_resourceFolder->setEnabled(m_copy->isChecked());
    m_unixSlashes->setChecked(s.UnixSlashes);
    m_closeTags->setChecked(s.CloseTags);
    m_closeQuotes->setChecked(s.CloseQuotes);
    m_proposals->setChecked(s.AttributeProposals);

    // FormShow: the HTML highlighter and its sample, then the lists. A
    // missing sample ends it there, so every list stays empty.
    if (m_highlighters) {
        // HTML is made active while m_highlighterList stays at -1, so no scheme shows as chosen
        // until the user picks one.
        m_active = &m_highlighters->html();
        m_highlighters->apply(m_sample, HighlighterKind::Html);
    }
    runGuarded([this] {
        loadSample(QStringLiteral("HTML"));
        fillAttributeList();
        // Filling selects nothing in the highlighter.
        const QSignalBlocker foreground(m_foreground);
        const QSignalBlocker background(m_background);
        // Each colour list gets the table's 42 names, so a row in either list is a ColorTable
        // index.
        for (int i = 0; i < ColorTable::Count; ++i) {
            m_foreground->addItem(ColorTable::nameAt(i));
            m_background->addItem(ColorTable::nameAt(i));
        }
        // Set to -1 so that neither list shows a colour before an attribute has been chosen.
        m_foreground->setCurrentIndex(-1);
        m_background->setCurrentIndex(-1);
    });
}

QWidget* SettingsDialog::buildPathsPage()
{
    auto* page = named(new QWidget, "TabSheet1");
    auto* l = new QVBoxLayout(page);
    m_absolute = named(new QRadioButton(QStringLiteral("&bezwzględne"), page), "RadioButton1");
    m_relative = named(new QRadioButton(QStringLiteral("&względne"), page), "RadioButton2");
    m_copy = named(new QRadioButton(QStringLiteral("względne + kopiuj zasób do folderu:"), page), "RadioButton3");
    // Only a default. The constructor overwrites it from the stored settings after the pages are
    // built.
    m_relative->setChecked(true);
    m_resourceFolder = named(new QLineEdit(QStringLiteral("grafika"), page), "Edit1");
    auto* folder = new QHBoxLayout;
    auto* folderLabel = new QLabel(QStringLiteral("folder dokumentu WWW&\\"), page);
    folderLabel->setBuddy(m_resourceFolder);
    folder->addWidget(folderLabel);
    folder->addWidget(m_resourceFolder);
    m_unixSlashes = named(new QCheckBox(QStringLiteral("w stylu UNIX (zamiast \\ wstawiaj /)"), page), "CheckBox1");
    for (QWidget* w : {static_cast<QWidget*>(m_absolute), static_cast<QWidget*>(m_relative),
                       static_cast<QWidget*>(m_copy)})
        l->addWidget(w);
    l->addLayout(folder);
    l->addWidget(m_unixSlashes);
    l->addStretch();
    // Each of the three buttons re-derives the folder field's state, because toggled fires for the
    // button losing the check as well as for the one gaining it.
    for (QRadioButton* r : {m_absolute, m_relative, m_copy})
        connect(r, &QRadioButton::toggled, this, [this] { m_resourceFolder->setEnabled(m_copy->isChecked()); });
    return page;
}

QWidget* SettingsDialog::buildTypingPage()
{
    auto* page = named(new QWidget, "TabSheet2");
    auto* l = new QVBoxLayout(page);
    m_closeTags = named(new QCheckBox(QStringLiteral("&Zamykaj tagi"), page), "CheckBox2");
    m_closeQuotes = named(new QCheckBox(QStringLiteral("Za&mykaj (,{,\",'"), page), "CheckBox3");
    m_proposals = named(new QCheckBox(QStringLiteral("&Propozycje parametrów (Ctrl+Space)"), page), "CheckBox4");
    l->addWidget(m_closeTags);
    l->addWidget(m_closeQuotes);
    l->addWidget(m_proposals);
    l->addStretch();
    return page;
}

QWidget* SettingsDialog::buildPreviewPage()
{
    auto* page = named(new QWidget, "TabSheet3");
    auto* l = new QVBoxLayout(page);
    m_fromServer = named(new QCheckBox(QStringLiteral("&z serwera WWW (adres+nazwa_pliku):"), page), "CheckBox5");
    m_host = named(new QLineEdit(page), "Edit971");
    auto* address = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Adres:"), page);
    label->setBuddy(m_host);
    address->addWidget(label);
    address->addWidget(m_host);
    auto* help = new QLabel(
        QStringLiteral("Podany adres jest otwierany w przeglądarce przy każdym wywołaniu podglądu. Edytowany "
                       "dokument musi leżeć w folderze dokumentów serwera, do którego prowadzi adres (np. "
                       "c:\\apache\\htdocs). Nie podawaj nazwy pliku: jest dopisywana automatycznie, a adres "
                       "musi kończyć się znakiem '/'."),
        page);
    help->setWordWrap(true);
    l->addWidget(m_fromServer);
    l->addLayout(address);
    l->addWidget(help);
    l->addStretch();
    // clicked fires only on user action, so the setChecked calls in the constructor and in the
    // textChanged handler never clear the host. Only unticking by hand empties it.
    connect(m_fromServer, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!ticked)
            m_host->clear();
    });
    // Typing any address ticks the box. Clearing the text leaves it ticked, but only the host text
    // is stored.
    connect(m_host, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_fromServer->setChecked(true);
    });
    return page;
}

QWidget* SettingsDialog::buildColoursPage()
{
    auto* page = named(new QWidget, "TabSheet4");
    auto* l = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    m_highlighterList = named(new QComboBox(page), "ComboBox1");
    for (const Scheme& s : kSchemes)
        m_highlighterList->addItem(QString::fromLatin1(s.caption));
    // No row is selected, so picking HTML still emits activated and calls chooseHighlighter.
    m_highlighterList->setCurrentIndex(-1);
    m_attributes = named(new QComboBox(page), "cbxAttrSelect");
    m_foreground = named(new QComboBox(page), "cbxAttrForeground");
    m_background = named(new QComboBox(page), "cbxAttrBackground");
    form->addRow(QStringLiteral("Kolorowanie dla:"), m_highlighterList);
    form->addRow(QStringLiteral("A&trybut:"), m_attributes);
    form->addRow(QStringLiteral("&Kolor:"), m_foreground);
    form->addRow(QStringLiteral("T&ło"), m_background);
    auto* style = named(new QGroupBox(QStringLiteral(" Styl: "), page), "grbAttrStyle");
    auto* sl = new QHBoxLayout(style);
    m_bold = named(new QCheckBox(QStringLiteral("&B"), style), "cbStyleBold");
    m_italic = named(new QCheckBox(QStringLiteral("&I"), style), "cbStyleItalic");
    m_underline = named(new QCheckBox(QStringLiteral("&U"), style), "cbStyleUnderline");
    m_strikeOut = named(new QCheckBox(QStringLiteral("&S"), style), "cbStyleStrikeOut");
    for (QCheckBox* b : {m_bold, m_italic, m_underline, m_strikeOut}) {
        sl->addWidget(b);
        // clicked, not toggled, so the setChecked calls in showAttribute do not come back as style
        // edits.
        connect(b, &QCheckBox::clicked, this, &SettingsDialog::styleClicked);
    }
    form->addRow(style);
    l->addLayout(form);
    m_sample = named(new DocumentEditor(page), "SynEdit1");
    m_sample->setReadOnly(true);
    m_sample->setEditorFont(QFont(QStringLiteral("Courier New"), 10));
    // Filters both the editor and its focus proxy, because key presses may reach either one,
    // depending on which holds focus.
    m_sample->installEventFilter(this);
    if (m_sample->focusProxy())
        m_sample->focusProxy()->installEventFilter(this);
    l->addWidget(m_sample, 1);

    // activated fires only on user choice, and never for the programmatic -1 set above.
    connect(m_highlighterList, &QComboBox::activated, this,
            [this](int index) { runGuarded([this, index] { chooseHighlighter(index); }); });
    connect(m_attributes, &QComboBox::currentIndexChanged, this, &SettingsDialog::showAttribute);
    // Both signals are connected. activated shows the attribute again even when the user re-picks
    // the row already selected, which does not change the index.
    connect(m_attributes, &QComboBox::activated, this, &SettingsDialog::showAttribute);
    connect(m_foreground, &QComboBox::currentIndexChanged, this, &SettingsDialog::foregroundChosen);
    connect(m_background, &QComboBox::currentIndexChanged, this, &SettingsDialog::backgroundChosen);
    connect(m_sample, &DocumentEditor::clicked, this, &SettingsDialog::selectAttributeAtCaret);
    return page;
}

void SettingsDialog::chooseHighlighter(int comboIndex)
{
    // Rejects -1 (nothing chosen) and any row beyond kSchemes, as well as the case where the
    // services have no highlighters.
    if (!m_highlighters || comboIndex < 0 || comboIndex >= int(std::size(kSchemes)))
        return;
    const Scheme& s = kSchemes[comboIndex];
    m_active = m_highlighters->forKind(s.kind);
    m_highlighters->apply(m_sample, s.kind);
    // The sample file name comes from the caption, e.g. "STYLE" loads probki/style.ex. loadSample
    // throws when the file cannot be read, so in that case the attribute list is not refilled.
    loadSample(QString::fromLatin1(s.caption));
    fillAttributeList();
}

void SettingsDialog::loadSample(const QString& name)
{
    // The file names are lower case on disk; the lookup ignores case anyway.
    const QString path = DataPaths::data(QStringLiteral("probki/") + name.toLower() + QStringLiteral(".ex"));
    const auto text = TextFile::loadText(path);
    if (!text)
        throw std::runtime_error(QStringLiteral("Nie można otworzyć pliku \"%1\".").arg(path).toStdString());
    // The sample is read-only for the user; the flag is lifted only for the time it takes to
    // replace the text.
    m_sample->setReadOnly(false);
    m_sample->loadText(*text);
    m_sample->setReadOnly(true);
}

void SettingsDialog::fillAttributeList()
{
    // clear() and addItems() emit currentIndexChanged. While m_showing is true, showAttribute
    // ignores those signals.
    m_showing = true;
    m_attributes->clear();
    if (m_active)
        m_attributes->addItems(m_active->attributeNames());
    m_showing = false;
    // The first is selected; the colours follow only when one is chosen.
    if (m_attributes->count() > 0) {
        const QSignalBlocker block(m_attributes);
        m_attributes->setCurrentIndex(0);
    }
}

void SettingsDialog::showAttribute(int index)
{
    // Skips calls made while the widgets are being filled, as well as indexes outside the active
    // highlighter's attributes, such as the -1 emitted by clear().
    if (m_showing || !m_active || index < 0 || index >= m_active->attributes().size())
        return;
    const HighlightAttribute& a = m_active->attribute(index);
    m_showing = true;
    // An invalid colour becomes clNone's entry. An RGB value that matches none of the table
    // entries falls back to index 0, so it shows as clBlack.
    m_foreground->setCurrentIndex(ColorTable::IndexOfColor(ColorTable::valueOf(a.foreground)));
    m_background->setCurrentIndex(ColorTable::IndexOfColor(ColorTable::valueOf(a.background)));
    m_bold->setChecked(a.style & HighlightAttribute::Bold);
    m_italic->setChecked(a.style & HighlightAttribute::Italic);
    m_underline->setChecked(a.style & HighlightAttribute::Underline);
    m_strikeOut->setChecked(a.style & HighlightAttribute::StrikeOut);
    m_showing = false;
}

void SettingsDialog::foregroundChosen(int index)
{
    const int attribute = m_attributes->currentIndex();
    if (m_showing || !m_active || attribute < 0 || index < 0)
        return;
    // The row is turned into a table value and then into a QColor; system entries are resolved
    // through the dialog's current palette and clNone becomes an invalid colour.
    m_active->setForeground(attribute, ColorTable::resolve(ColorTable::ColorByIndex(index), palette()));
}

void SettingsDialog::backgroundChosen(int index)
{
    const int attribute = m_attributes->currentIndex();
    if (m_showing || !m_active || attribute < 0 || index < 0)
        return;
    m_active->setBackground(attribute, ColorTable::resolve(ColorTable::ColorByIndex(index), palette()));
}

void SettingsDialog::styleClicked()
{
    const int attribute = m_attributes->currentIndex();
    if (m_showing || !m_active || attribute < 0)
        return;
    // The mask is rebuilt from all four boxes rather than toggling the one clicked, so it always
    // matches what the boxes show.
    int bits = 0;
    if (m_bold->isChecked())
        bits |= HighlightAttribute::Bold;
    if (m_italic->isChecked())
        bits |= HighlightAttribute::Italic;
    if (m_underline->isChecked())
        bits |= HighlightAttribute::Underline;
    if (m_strikeOut->isChecked())
        bits |= HighlightAttribute::StrikeOut;
    // Writes into the live highlighter. The change is not undone by closing the dialog without OK,
    // and it is saved to the registry only in accept().
    m_active->setStyle(attribute, bits);
}

void SettingsDialog::selectAttributeAtCaret()
{
    if (!m_highlighters || !m_active)
        return;
    // The token under the caret may belong to a highlighter other than m_active, so the match
    // below goes by the attribute's name rather than by its index.
    const auto ref = m_highlighters->attributeAt(m_sample, m_sample->caret());
    if (!ref || !ref->highlighter || ref->index < 0)
        return;
    // The name is looked up in m_active's list. A token whose attribute is not listed there leaves
    // the selection as it is.
    const int index = m_attributes->findText(ref->highlighter->attribute(ref->index).name);
    if (index < 0)
        return;
    m_attributes->setCurrentIndex(index);
    // Called directly because setCurrentIndex emits no signal when the row is already current.
    showAttribute(index);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Before the key moves the caret, as a click does.
    if (event->type() == QEvent::KeyPress && (watched == m_sample || watched == m_sample->focusProxy()))
        selectAttributeAtCaret();
    // The key is not consumed: after the attribute is picked, it still reaches the editor.
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::accept()
{
    // A failed save shows the error, but the dialog still closes and the other settings are still
    // applied.
    if (m_highlighters) {
        QString error;
        if (!m_highlighters->save(m_services.store().registry(), &error))
            ErrorBox::show(error);
    }
    // The settings are changed only in memory here.
    ProgramSettings& s = m_services.settings();
    s.PreviewHost = m_host->text();
    s.PathAbsolute = m_absolute->isChecked();
    s.PathRelative = m_relative->isChecked();
    s.PathCopy = m_copy->isChecked();
    s.ResourceFolder = m_resourceFolder->text();
    s.UnixSlashes = m_unixSlashes->isChecked();
    s.CloseTags = m_closeTags->isChecked();
    s.CloseQuotes = m_closeQuotes->isChecked();
    s.AttributeProposals = m_proposals->isChecked();
    // The current editor is repainted and its document selected again, so the new settings take
    // effect in the open document.
    if (m_services.CurrentEditor()) {
        m_services.CurrentEditor()->update();
        m_services.selectDocument(m_services.currentDocument());
    }
    QDialog::accept();
}
