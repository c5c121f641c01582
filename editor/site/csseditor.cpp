/*
 * A modal CSS editor used in three modes. The left side holds the property tree from
 * CssDefinitions. The right side shows the selected property's description and proposed values,
 * and holds a CSS-highlighted code box that declarations and rules are inserted into. The static
 * entry points construct the editor, and run() loads the definitions and then executes it modally.
 * confirm() then acts on the mode: FieldStyle returns the code to the caller, StyleSheet inserts
 * it into the document as a STYLE element, and ForTag offers a menu of wrappings around the
 * document's selection. Slots are connected through connectGuarded, except Cancel.
 */
#include "editor/site/csseditor.h"

#include "editor/dialogs/common/palettedialog.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Shown before any property is chosen, and again after a load that found both definition files.
const QString kIntro = QStringLiteral("Kliknij na atrybut, aby uzyskać \njego opis ..");

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint, const QIcon& icon)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    // autoDefault is off, so Enter triggers only the OK button, which is the one set as default.
    b->setAutoDefault(false);
    return b;
}

// A chosen file as a CSS value: the path in url('...'), since a bare path is
// no valid value of any property.
QString urlValue(const QString& path)
{
    QString escaped = path;
    // Backslashes are doubled first and quotes escaped second, so the backslash added by the quote
    // escape is not doubled again. Example: C:\a'b becomes url('C:\\a\'b').
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("url('") + escaped + QStringLiteral("')");
}

} // namespace

CssEditor::CssEditor(EditorServices& services, Mode mode, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("css_editor"));
    setWindowTitle(QStringLiteral("Edytor styli CSS:"));

    m_propertyTree = new QTreeWidget(this);
    m_propertyTree->setObjectName(QStringLiteral("css_elements"));
    m_propertyTree->setHeaderHidden(true);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("Memo1"));
    m_description->setReadOnly(true);
    QPalette tip = m_description->palette();
    tip.setColor(QPalette::Base, QPalette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QPalette().color(QPalette::ToolTipText));
    // The description box uses the application's tooltip colours.
    m_description->setPalette(tip);
    m_description->setPlainText(kIntro);
    m_description->setMaximumHeight(90);

    auto* valueLabel = new QLabel(QStringLiteral("&Wybrany parametr:"), this);
    m_valueBox = new QComboBox(this);
    m_valueBox->setObjectName(QStringLiteral("ComboBox1"));
    m_valueBox->setEditable(true);
    m_valueBox->setInsertPolicy(QComboBox::NoInsert);
    valueLabel->setBuddy(m_valueBox);
    m_addDeclarationButton = button(this, "SpeedButton1", QString(), QStringLiteral("Dodaj do arkusza"), Glyphs::dialogButton(1));

    m_code = new DocumentEditor(this);
    m_code->setObjectName(QStringLiteral("kod"));
    // The editor's CSS colours; without its highlighters, the ones stored.
    Highlighters* highlighters = m_services.highlighters();
    if (!highlighters) {
        // Kept as a member so that the loaded highlighter stays alive for as long as the dialog.
        m_ownHighlighters = std::make_unique<Highlighters>();
        m_ownHighlighters->load(m_services.store().registry(), HighlighterKind::Css);
        highlighters = m_ownHighlighters.get();
    }
    highlighters->apply(m_code, HighlighterKind::Css);
    m_code->hideGutter();
    // The code box keeps Esc to itself; here it closes the editor as a cancel.
    if (QWidget* view = m_code->focusProxy())
        view->installEventFilter(this);

    m_selectorLabel = new QLabel(QStringLiteral("&Nowy selektor:"), this);
    m_selectorLabel->setObjectName(QStringLiteral("selectorLabel"));
    m_selectorBox = new QComboBox(this);
    m_selectorBox->setObjectName(QStringLiteral("ComboBox2"));
    m_selectorBox->setEditable(true);
    m_selectorBox->setInsertPolicy(QComboBox::NoInsert);
    m_selectorBox->addItems(CssStyle::selectors());
    // Default selector for the rule added by "Dodaj do arkusza".
    m_selectorBox->setCurrentText(QStringLiteral("BODY"));
    m_selectorLabel->setBuddy(m_selectorBox);
    m_addRuleButton = button(this, "SpeedButton2", QStringLiteral("&Dodaj do arkusza"), QString(), QIcon());

    m_editUnderCaret = new QCheckBox(QStringLiteral("&Edytuj atrybut pod kursorem"), this);
    m_editUnderCaret->setObjectName(QStringLiteral("CheckBox1"));

    m_helpButton = button(this, "SpeedButton3", QString(), QStringLiteral("Pomoc do atrybutu"), Glyphs::dialogButton(4));
    m_okButton = button(this, "SpeedButton6", QStringLiteral("&Ok"), QStringLiteral("Ustaw atrybuty dla dokumentu"),
                        Glyphs::dialogButton(1));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "SpeedButton9", QStringLiteral("&Anuluj"), QString(), Glyphs::dialogButton(2));

    m_wrapMenu = new QMenu(this);
    m_wrapMenu->setObjectName(QStringLiteral("PopupMenu2"));
    const struct {
        const char* name;
        const char* caption;
        CssStyle::Wrapping wrapping;
    } items[] = {
        {"JakoSPANSTYLE1", "jako <SPAN STYLE=\"..\">..</SPAN>", CssStyle::Wrapping::Span},
        {"Jako1", "jako <DIV STYLE=\"..\">..</DIV>", CssStyle::Wrapping::Div},
        {"jakoPSTYLEP1", "jako <P STYLE=\"..\">..</P>", CssStyle::Wrapping::Paragraph},
        {"jakoSTYLE1", "jako STYLE=\"..\"", CssStyle::Wrapping::StyleAttribute},
        {"jako2", "jako {..}", CssStyle::Wrapping::Braces},
    };
    // Each action carries its own wrapping into insertWrapped, which inserts and closes the
    // editor.
    for (const auto& item : items) {
        QAction* a = m_wrapMenu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        connectGuarded(a, &QAction::triggered, this, [this, w = item.wrapping](bool) { insertWrapped(w); });
    }

    // Layout: the tree on the left, the rest on the right.
    auto* right = new QWidget(this);
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_description, 0, 0, 1, 3);
    grid->addWidget(valueLabel, 1, 0);
    grid->addWidget(m_valueBox, 1, 1);
    grid->addWidget(m_addDeclarationButton, 1, 2);
    grid->addWidget(m_code, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->addWidget(m_selectorLabel, 3, 0);
    grid->addWidget(m_selectorBox, 3, 1);
    grid->addWidget(m_addRuleButton, 3, 2);
    grid->addWidget(m_editUnderCaret, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_propertyTree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 420});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(splitter, 1);
    outer->addLayout(buttons);
    resize(680, 480);

    // Not the tree: focusing it would pick its first node and hide the intro.
    m_code->setFocus();

    // The selector row makes sense only in style-sheet mode; in the other modes it stays visible
    // but disabled.
    if (m_mode != Mode::StyleSheet) {
        m_selectorLabel->setEnabled(false);
        m_selectorBox->setEnabled(false);
        m_addRuleButton->setEnabled(false);
    }

    connectGuarded(m_propertyTree, &QTreeWidget::currentItemChanged, this,
                   [this](QTreeWidgetItem*, QTreeWidgetItem*) { showSelectedProperty(); });
    connectGuarded(m_propertyTree, &QTreeWidget::itemDoubleClicked, this,
                   [this](QTreeWidgetItem*, int) { insertEmptyDeclaration(); });
    // Picking from the list, not typing, asks for a placeholder's value.
    connectGuarded(m_valueBox, &QComboBox::activated, this, [this](int index) { valuePicked(index); });
    connectGuarded(m_addDeclarationButton, &QPushButton::clicked, this, [this](bool) { addDeclaration(); });
    connectGuarded(m_addRuleButton, &QPushButton::clicked, this, [this](bool) { addRule(); });
    connectGuarded(m_code, &DocumentEditor::clicked, this, [this] { editDeclarationUnderCaret(); });
    connectGuarded(m_helpButton, &QPushButton::clicked, this, [this](bool) { showPropertyHelp(); });
    connectGuarded(m_okButton, &QPushButton::clicked, this, [this](bool) { confirm(); });
    // Cancel is connected directly to reject, since it needs no guarded handler.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CssEditor::~CssEditor() = default;

bool CssEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Esc is consumed and closes the editor. With modifiers the key goes on to
        // the code box.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString CssEditor::editFieldStyle(EditorServices& services, const QString& style)
{
    CssEditor editor(services, Mode::FieldStyle, services.dialogParent());
    editor.setStyle(style);
    // On cancel, the caller gets back its original style.
    if (!editor.run())
        return style;
    return CssStyle::joinLines(editor.codeLines());
}

void CssEditor::editForTag(EditorServices& services)
{
    CssEditor editor(services, Mode::ForTag, services.dialogParent());
    // The result of run() is not needed here: confirm() or insertWrapped() has already put the
    // text into the document.
    editor.run();
}

void CssEditor::editStyleSheet(EditorServices& services)
{
    CssEditor editor(services, Mode::StyleSheet, services.dialogParent());
    editor.run();
}

void CssEditor::setStyle(const QString& style)
{
    m_code->loadText(CssStyle::splitIntoLines(style).join(u'\n'));
    // The caret is placed at the end of the loaded text, which has already been split into lines.
    m_code->setCaretOffset(int(m_code->text().size()));
}

bool CssEditor::run()
{
    // The definitions are read on every run, before the dialog is shown, so the tree is filled
    // when it appears.
    loadDefinitions();
    return Modal::exec(this) == QDialog::Accepted;
}

// An empty code box gives an empty list instead of a list with one empty line.
QStringList CssEditor::codeLines() const { return m_code->isEmpty() ? QStringList() : m_code->lines(); }

void CssEditor::loadDefinitions()
{
    QString missing;
    const bool complete = m_definitions.load(&missing);
    m_propertyTree->clear();
    const QIcon icon = Glyphs::icon(Glyphs::Glyph::CssProperty);
    QList<QTreeWidgetItem*> items;
    for (const CssDefinitions::TreeLine& line : m_definitions.tree()) {
        // items parallels tree(). Because a parent always comes before its children,
        // items.at(line.parent) already exists.
        QTreeWidgetItem* item = line.parent < 0 ? new QTreeWidgetItem(m_propertyTree)
                                                : new QTreeWidgetItem(items.at(line.parent));
        item->setText(0, line.text);
        item->setIcon(0, icon);
        items << item;
    }
    // When a file is missing, the intro is replaced by the list of missing paths.
    m_description->setPlainText(complete ? kIntro : QStringLiteral("Brak pliku definicji: ") + missing);
}

QString CssEditor::selectedProperty() const
{
    const QTreeWidgetItem* item = m_propertyTree->currentItem();
    return item ? item->text(0) : QString();
}

void CssEditor::showSelectedProperty()
{
    const QString property = selectedProperty();
    // With nothing selected, the property is empty, so both the description and the value list
    // come out empty.
    m_description->setPlainText(m_definitions.description(property));
    m_valueBox->clear();
    m_valueBox->addItems(m_definitions.values(property));
}

void CssEditor::insertEmptyDeclaration()
{
    const QString property = selectedProperty();
    if (property.isEmpty())
        return;
    const TextPos start = m_code->selectionStart();
    m_code->replaceSelection(CssStyle::emptyDeclaration(property));
    // The caret is placed relative to where the selection began, at the offset that CssStyle gives
    // for this property's empty declaration.
    m_code->setCaret(start.line, start.column + CssStyle::emptyDeclarationCaret(property));
    m_code->setFocus();
}

void CssEditor::addDeclaration()
{
    const QString property = selectedProperty();
    if (property.isEmpty())
        return;
    // Whatever text the value box shows is used, whether it was typed or picked.
    m_code->replaceSelection(CssStyle::declaration(property, m_valueBox->currentText()));
}

void CssEditor::addRule()
{
    const QStringList rule = CssStyle::ruleLines(m_selectorBox->currentText());
    const bool empty = m_code->isEmpty();
    const int firstLine = empty ? 1 : m_code->lineCount() + 1;
    m_code->setCaretOffset(int(m_code->text().size()));
    m_code->replaceSelection((empty ? QString() : QStringLiteral("\n")) + rule.join(u'\n'));
    m_code->setCaret(firstLine + 1, 1);
    m_code->setFocus();
}

void CssEditor::addValue(const QString& value)
{
    m_valueBox->addItem(value);
    // The new value is appended and selected, so it replaces the placeholder in the edit text.
    // setCurrentIndex does not emit activated, so no second prompt follows.
    m_valueBox->setCurrentIndex(m_valueBox->count() - 1);
}

void CssEditor::valuePicked(int index)
{
    // A negative index falls back to the edit text.
    const QString text = index >= 0 ? m_valueBox->itemText(index) : m_valueBox->currentText();
    switch (CssDefinitions::placeholderOf(text)) {
    case CssDefinitions::Placeholder::None:
        return;
    case CssDefinitions::Placeholder::Color:
        if (const auto color = PickHtmlColor(this))
            addValue(*color);
        return;
    case CssDefinitions::Placeholder::File:
    case CssDefinitions::Placeholder::Url: {
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Otwórz dokument:");
        q.folder = m_services.documentPath().isEmpty() ? QString() : QFileInfo(m_services.documentPath()).absolutePath();
        q.filter = QStringLiteral("Wszystkie (*.*)");
        const auto chosen = Prompt::instance().openFile(this, q);
        // A cancelled or empty choice adds nothing. The chosen path goes through ResourcePath
        // before it is wrapped in url().
        if (chosen && !chosen->isEmpty())
            addValue(urlValue(m_services.ResourcePath(*chosen)));
        return;
    }
    case CssDefinitions::Placeholder::FontName:
        if (const auto font = Prompt::instance().font(this, QStringLiteral("Czcionka"), m_code->font()))
            addValue(font->family());
        return;
    }
}

void CssEditor::editDeclarationUnderCaret()
{
    // Runs only while "Edytuj atrybut pod kursorem" is ticked.
    if (!m_editUnderCaret->isChecked())
        return;
    const TextPos caret = m_code->caret();
    const auto found = CssStyle::declarationAt(m_code->line(caret.line), caret.column);
    if (!found)
        return;
    if (!found->parsed) {
        Prompt::instance().info(this, QStringLiteral("Sugestia:"),
                                QStringLiteral("Nie mogę rozparsować wybranego parametru. Kliknij w nazwę atrybutu, aby go edytować."));
        return;
    }
    for (QTreeWidgetItemIterator it(m_propertyTree); *it; ++it) {
        if ((*it)->text(0) == found->name) {
            // Selecting the node runs showSelectedProperty, which clears and refills the value
            // box. That is why the found value is set only after the loop.
            m_propertyTree->setCurrentItem(*it);
            m_propertyTree->setFocus();
            break;
        }
    }
    m_valueBox->setCurrentText(found->value);
    // found->start is shifted by one onto the editor's columns, which begin at 1 (as in addRule's
    // setCaret(…, 1)), so the selection covers the declaration's found->length characters.
    m_code->setSelection({caret.line, found->start + 1}, {caret.line, found->start + found->length + 1});
    m_code->setFocus();
}

void CssEditor::showPropertyHelp()
{
    const QString property = selectedProperty();
    if (!property.isEmpty())
        m_services.ShowHelp(QStringLiteral("html\\s\\") + property + QStringLiteral(".htm"));
}

void CssEditor::confirm()
{
    switch (m_mode) {
    case Mode::FieldStyle:
        accept();
        return;
    case Mode::ForTag:
        // Closing the menu without a choice leaves the editor open.
        m_wrapMenu->popup(m_okButton->mapToGlobal(QPoint(0, 0)));
        return;
    case Mode::StyleSheet:
        // The code lines are inserted into the document before the dialog closes.
        m_services.InsertText(CssStyle::styleElement(codeLines()));
        accept();
        return;
    }
}

void CssEditor::insertWrapped(CssStyle::Wrapping wrapping)
{
    DocumentEditor* document = m_services.CurrentEditor();
    // Without a current editor the selection is empty, so only the wrapped style is inserted.
    const QString selection = document ? document->selectedText() : QString();
    m_services.InsertText(CssStyle::wrap(wrapping, CssStyle::joinLines(codeLines()), selection));
    accept();
}
