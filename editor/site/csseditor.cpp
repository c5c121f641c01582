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

const QString kIntro = QStringLiteral("Kliknij na atrybut, aby uzyskać \njego opis ..");

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint, const QIcon& icon)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoDefault(false);
    return b;
}

// A chosen file as a CSS value: the path in url('...'), since a bare path is
// no valid value of any property.
QString urlValue(const QString& path)
{
    QString escaped = path;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("url('") + escaped + QStringLiteral("')");
}

} // namespace

CssEditor::CssEditor(EditorServices& services, Mode mode, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_mode(mode)
    , m_highlighters(std::make_unique<Highlighters>())
{
    setObjectName(QStringLiteral("css_editor"));
    setWindowTitle(QStringLiteral("Edytor styli CSS:"));

    css_elements = new QTreeWidget(this);
    css_elements->setObjectName(QStringLiteral("css_elements"));
    css_elements->setHeaderHidden(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QPalette tip = Memo1->palette();
    tip.setColor(QPalette::Base, QPalette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QPalette().color(QPalette::ToolTipText));
    Memo1->setPalette(tip);
    Memo1->setPlainText(kIntro);
    Memo1->setMaximumHeight(90);

    auto* valueLabel = new QLabel(QStringLiteral("&Wybrany parametr:"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    valueLabel->setBuddy(ComboBox1);
    SpeedButton1 = button(this, "SpeedButton1", QString(), QStringLiteral("Dodaj do arkusza"), Glyphs::dialogButton(1));

    kod = new DocumentEditor(this);
    kod->setObjectName(QStringLiteral("kod"));
    m_highlighters->load(m_services.store().registry(), HighlighterKind::Css);
    m_highlighters->apply(kod, HighlighterKind::Css);
    kod->setLineNumbersVisible(false);
    // The code box keeps Esc to itself; here it closes the editor as a cancel.
    if (QWidget* view = kod->focusProxy())
        view->installEventFilter(this);

    selectorLabel = new QLabel(QStringLiteral("&Nowy selektor:"), this);
    selectorLabel->setObjectName(QStringLiteral("selectorLabel"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->addItems(CssStyle::selectors());
    ComboBox2->setCurrentText(QStringLiteral("BODY"));
    selectorLabel->setBuddy(ComboBox2);
    SpeedButton2 = button(this, "SpeedButton2", QStringLiteral("&Dodaj do arkusza"), QString(), QIcon());

    CheckBox1 = new QCheckBox(QStringLiteral("&Edytuj atrybut pod kursorem"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    SpeedButton3 = button(this, "SpeedButton3", QString(), QStringLiteral("Pomoc do atrybutu"), Glyphs::dialogButton(4));
    SpeedButton6 = button(this, "SpeedButton6", QStringLiteral("&Ok"), QStringLiteral("Ustaw atrybuty dla dokumentu"),
                          Glyphs::dialogButton(1));
    SpeedButton6->setDefault(true);
    SpeedButton9 = button(this, "SpeedButton9", QStringLiteral("&Anuluj"), QString(), Glyphs::dialogButton(2));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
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
    for (const auto& item : items) {
        QAction* a = PopupMenu2->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        connectGuarded(a, &QAction::triggered, this, [this, w = item.wrapping](bool) { PopupMenuChoice(w); });
    }

    // Layout: the tree on the left, the rest on the right.
    auto* right = new QWidget(this);
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Memo1, 0, 0, 1, 3);
    grid->addWidget(valueLabel, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(SpeedButton1, 1, 2);
    grid->addWidget(kod, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->addWidget(selectorLabel, 3, 0);
    grid->addWidget(ComboBox2, 3, 1);
    grid->addWidget(SpeedButton2, 3, 2);
    grid->addWidget(CheckBox1, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(css_elements);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 420});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton3);
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton6);
    buttons->addWidget(SpeedButton9);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(splitter, 1);
    outer->addLayout(buttons);
    resize(680, 480);

    // Not the tree: focusing it would pick its first node and hide the intro.
    kod->setFocus();

    if (m_mode != Mode::StyleSheet) {
        selectorLabel->setEnabled(false);
        ComboBox2->setEnabled(false);
        SpeedButton2->setEnabled(false);
    }

    connectGuarded(css_elements, &QTreeWidget::currentItemChanged, this,
                   [this](QTreeWidgetItem*, QTreeWidgetItem*) { css_elementsChange(); });
    connectGuarded(css_elements, &QTreeWidget::itemDoubleClicked, this,
                   [this](QTreeWidgetItem*, int) { css_elementsDblClick(); });
    // Picking from the list, not typing, asks for a placeholder's value.
    connectGuarded(ComboBox1, &QComboBox::activated, this, [this](int index) { ComboBox1Click(index); });
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this](bool) { SpeedButton2Click(); });
    connectGuarded(kod, &DocumentEditor::clicked, this, [this] { kodClick(); });
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this](bool) { SpeedButton3Click(); });
    connectGuarded(SpeedButton6, &QPushButton::clicked, this, [this](bool) { SpeedButton6Click(); });
    connect(SpeedButton9, &QPushButton::clicked, this, &QDialog::reject);
}

CssEditor::~CssEditor() = default;

bool CssEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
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
    if (!editor.run())
        return style;
    return CssStyle::joinLines(editor.codeLines());
}

void CssEditor::editForTag(EditorServices& services)
{
    CssEditor editor(services, Mode::ForTag, services.dialogParent());
    editor.run();
}

void CssEditor::editStyleSheet(EditorServices& services)
{
    CssEditor editor(services, Mode::StyleSheet, services.dialogParent());
    editor.run();
}

void CssEditor::setStyle(const QString& style)
{
    kod->loadText(CssStyle::splitIntoLines(style).join(u'\n'));
    kod->setCaretOffset(int(kod->text().size()));
}

bool CssEditor::run()
{
    LoadCssDefinitions();
    return Modal::exec(this) == QDialog::Accepted;
}

QStringList CssEditor::codeLines() const { return kod->isEmpty() ? QStringList() : kod->lines(); }

void CssEditor::LoadCssDefinitions()
{
    QString missing;
    const bool complete = m_definitions.load(&missing);
    css_elements->clear();
    const QIcon icon = Glyphs::icon(QStringLiteral("cssproperty"));
    QList<QTreeWidgetItem*> items;
    for (const CssDefinitions::TreeLine& line : m_definitions.tree()) {
        QTreeWidgetItem* item = line.parent < 0 ? new QTreeWidgetItem(css_elements)
                                                : new QTreeWidgetItem(items.at(line.parent));
        item->setText(0, line.text);
        item->setIcon(0, icon);
        items << item;
    }
    Memo1->setPlainText(complete ? kIntro : QStringLiteral("Brak pliku definicji: ") + missing);
}

QString CssEditor::selectedProperty() const
{
    const QTreeWidgetItem* item = css_elements->currentItem();
    return item ? item->text(0) : QString();
}

void CssEditor::css_elementsChange()
{
    const QString property = selectedProperty();
    Memo1->setPlainText(m_definitions.description(property));
    ComboBox1->clear();
    ComboBox1->addItems(m_definitions.values(property));
}

void CssEditor::css_elementsDblClick()
{
    const QString property = selectedProperty();
    if (property.isEmpty())
        return;
    const TextPos start = kod->selectionStart();
    kod->replaceSelection(CssStyle::emptyDeclaration(property));
    kod->setCaret(start.line, start.column + CssStyle::emptyDeclarationCaret(property));
    kod->setFocus();
}

void CssEditor::SpeedButton1Click()
{
    const QString property = selectedProperty();
    if (property.isEmpty())
        return;
    kod->replaceSelection(CssStyle::declaration(property, ComboBox1->currentText()));
}

void CssEditor::SpeedButton2Click()
{
    const QStringList rule = CssStyle::ruleLines(ComboBox2->currentText());
    const bool empty = kod->isEmpty();
    const int firstLine = empty ? 1 : kod->lineCount() + 1;
    kod->setCaretOffset(int(kod->text().size()));
    kod->replaceSelection((empty ? QString() : QStringLiteral("\n")) + rule.join(u'\n'));
    kod->setCaret(firstLine + 1, 1);
    kod->setFocus();
}

void CssEditor::addValue(const QString& value)
{
    ComboBox1->addItem(value);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

void CssEditor::ComboBox1Click(int index)
{
    const QString text = index >= 0 ? ComboBox1->itemText(index) : ComboBox1->currentText();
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
        if (chosen && !chosen->isEmpty())
            addValue(urlValue(m_services.ResourcePath(*chosen)));
        return;
    }
    case CssDefinitions::Placeholder::FontName:
        if (const auto font = Prompt::instance().font(this, QStringLiteral("Czcionka"), kod->font()))
            addValue(font->family());
        return;
    }
}

void CssEditor::kodClick()
{
    if (!CheckBox1->isChecked())
        return;
    const TextPos caret = kod->caret();
    const auto found = CssStyle::declarationAt(kod->line(caret.line), caret.column);
    if (!found)
        return;
    if (!found->parsed) {
        Prompt::instance().info(this, QStringLiteral("Sugestia:"),
                                QStringLiteral("Nie mogę rozparsować wybranego parametru. Kliknij w nazwę atrybutu, aby go edytować."));
        return;
    }
    for (QTreeWidgetItemIterator it(css_elements); *it; ++it) {
        if ((*it)->text(0) == found->name) {
            css_elements->setCurrentItem(*it);
            css_elements->setFocus();
            break;
        }
    }
    ComboBox1->setCurrentText(found->value);
    kod->setSelection({caret.line, found->start + 1}, {caret.line, found->start + found->length + 1});
    kod->setFocus();
}

void CssEditor::SpeedButton3Click()
{
    const QString property = selectedProperty();
    if (!property.isEmpty())
        m_services.ShowHelp(QStringLiteral("html\\s\\") + property + QStringLiteral(".htm"));
}

void CssEditor::SpeedButton6Click()
{
    switch (m_mode) {
    case Mode::FieldStyle:
        accept();
        return;
    case Mode::ForTag:
        // Closing the menu without a choice leaves the editor open.
        PopupMenu2->popup(SpeedButton6->mapToGlobal(QPoint(0, 0)));
        return;
    case Mode::StyleSheet:
        m_services.InsertText(CssStyle::styleElement(codeLines()));
        accept();
        return;
    }
}

void CssEditor::PopupMenuChoice(CssStyle::Wrapping wrapping)
{
    DocumentEditor* document = m_services.CurrentEditor();
    const QString selection = document ? document->selectedText() : QString();
    m_services.InsertText(CssStyle::wrap(wrapping, CssStyle::joinLines(codeLines()), selection));
    accept();
}
