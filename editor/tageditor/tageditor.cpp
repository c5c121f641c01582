/*
 * Builds the tag editor panel into an existing page and wires its controls. A name typed or picked
 * in the tag box loads that tag's attribute rows from its definition file. EditTagAtCaret selects
 * the tag around the caret, parses it and fills the rows' values, adding rows for attributes the
 * definition lacks. A left press on a row opens the values menu, whose commands write into the
 * selected row and call assign when auto-update is ticked. assign builds the tag text from all
 * rows, inserts it through the services and can reselect the new start tag, so the next assign
 * replaces it.
 */
#include "editor/tageditor/tageditor.h"

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/common/tagdefinition.h"
#include "editor/html/htmlutf8tokenizer.h"
#include "editor/services/editorservices.h"
#include "editor/tageditor/tageditorlogic.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Column indexes, in the order of the three header labels set in the constructor.
enum Column { NameColumn,
              ValueColumn,
              DescriptionColumn };
// Item data: a row read from the document without "=", and a row the
// definition does not list.
constexpr int BareRole = Qt::UserRole;
constexpr int ExtraRole = Qt::UserRole + 1;

// The list passes left presses on a row to the panel before Qt's own
// handling, so the menu pops up over the row clicked.
class RowList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Set by the panel. While it is empty, presses get only Qt's handling.
    std::function<void(QTreeWidgetItem*, const QPoint&)> rowPressed;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The base handling runs first, so Qt has already moved the current item and selection
        // before the callback. A press on empty space finds no item and stops here.
        QTreeWidget::mousePressEvent(e);
        if (e->button() != Qt::LeftButton || !rowPressed)
            return;
        if (QTreeWidgetItem* item = itemAt(e->position().toPoint()))
            runGuarded([&] { rowPressed(item, e->globalPosition().toPoint()); });
    }
};

QAction* action(QObject* parent, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// The page must already have a QVBoxLayout and the box panel a QHBoxLayout. Both casts are used
// without a null check.
TagEditor::TagEditor(EditorServices& services, Page page)
    : m_services(services)
    , m_page(std::move(page))
{
    QWidget* p = m_page.page;
    auto* column = qobject_cast<QVBoxLayout*>(p->layout());
    auto* boxRow = qobject_cast<QHBoxLayout*>(m_page.boxPanel->layout());

    QToolButton* tagHelpButton
        = makeToolButton(m_page.boxPanel, QStringLiteral("SpeedButton10"), QStringLiteral("Pomoc kontekstowa do znacznika"),
                         QStyle::SP_DialogHelpButton);
    // The tag help button goes in front of everything already in the box row.
    boxRow->insertWidget(0, tagHelpButton);

    auto* list = new RowList(p);
    m_list = list;
    m_list->setObjectName(QStringLiteral("lv_Tageditor"));
    m_list->setToolTip(QStringLiteral("Parametry znacznika"));
    m_list->setHeaderLabels({QStringLiteral("parametr"), QStringLiteral("zawartość"), QStringLiteral("opis")});
    m_list->setRootIsDecorated(false);
    m_list->setMouseTracking(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->resizeSection(NameColumn, 80);
    m_list->header()->resizeSection(ValueColumn, 103);
    list->rowPressed = [this](QTreeWidgetItem* item, const QPoint& at) { rowClicked(item, at); };

    m_description = new QPlainTextEdit(p);
    m_description->setObjectName(QStringLiteral("mem_tgdesc"));
    m_description->setReadOnly(true);
    QPalette pal = m_description->palette();
    // The description pane takes the tooltip colours from the palette.
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    m_description->setPalette(pal);
    m_description->setMaximumHeight(90);
    m_description->setPlainText(QStringLiteral("Witaj w edytorze!\nW tym okienku zawsze będzie \nukazywała się "
                                               "pomoc do parametrów \nwskazanych, z listy powyżej. \nPowodzenia!"));

    auto* bottom = new QHBoxLayout;
    QToolButton* assignButton = makeToolButton(p, QStringLiteral("SpeedButton41"), QStringLiteral("Przypisz"), QStyle::SP_DialogApplyButton);
    QToolButton* atCaret = makeToolButton(
        p, QStringLiteral("SpeedButton42"),
        QStringLiteral(
            "Ustaw kursor wewnątrz znacznika (<b>między '<' a '>' </b>) a to narzedzie umożliwi Ci jego edycje !"),
        QStyle::SP_FileDialogContentsView);
    QToolButton* help = makeToolButton(p, QStringLiteral("SpeedButton25"), QStringLiteral("Pomoc"), QStyle::SP_DialogHelpButton);
    bottom->addWidget(assignButton);
    bottom->addWidget(atCaret);
    bottom->addStretch();
    bottom->addWidget(help);

    // The list, the description and the button row go directly under the box panel. If the panel
    // is not in the column, indexOf gives -1 and they go to the top.
    const int boxAt = column->indexOf(m_page.boxPanel);
    column->insertWidget(boxAt + 1, m_list, 1);
    column->insertWidget(boxAt + 2, m_description);
    column->insertLayout(boxAt + 3, bottom);
    m_page.doubleClick->setToolTip(QStringLiteral("Pobieraj tag po dwukrotnym kliknięciu w niego"));

    m_menu = new QMenu(m_list);
    m_menu->setObjectName(QStringLiteral("menu_values"));
    m_defaults = new QMenu(QStringLiteral("&Wartości domyślne"), m_menu);
    m_defaults->setObjectName(QStringLiteral("doms1"));
    m_menu->addMenu(m_defaults);
    // The defaults submenu is the menu's default action.
    m_menu->setDefaultAction(m_defaults->menuAction());
    m_enterValue = action(m_menu, "wartosc", QStringLiteral("&Wpisz wartość"));
    m_color = action(m_menu, "wkolor", QStringLiteral("Wybierz &kolor"));
    m_file = action(m_menu, "wplik", QStringLiteral("Wybierz &plik"));
    m_style = action(m_menu, "wstyl", QStringLiteral("Edytuj &styl"));
    QAction* rowHelpAction = action(m_menu, "Pomocdoparametru1", QStringLiteral("Pomo&c do parametru"));
    m_menu->addAction(m_enterValue);
    m_menu->addSeparator();
    m_menu->addAction(m_color);
    m_menu->addAction(m_file);
    m_menu->addAction(m_style);
    m_menu->addSeparator();
    m_menu->addAction(rowHelpAction);

    // Owned by this QObject rather than a widget, so F5 only acts once some window holds the
    // action.
    m_editTag = action(this, "edittag", QStringLiteral("&Edytuj tag"));
    m_editTag->setShortcut(QKeySequence(Qt::Key_F5));
    m_editTag->setShortcutContext(Qt::WindowShortcut);

    m_page.tags->clear();
    m_page.tags->addItems(TagEditorLogic::tagBoxNames());
    // These calls come before the connection below, so filling and clearing the box loads no
    // definition.
    m_page.tags->setCurrentIndex(-1);
    m_page.tags->setEditText(QString());

    // Every change of the edit text, including each typed letter, tries a load. Only texts with a
    // definition file load.
    connectGuarded(m_page.tags, &QComboBox::editTextChanged, this, [this](const QString& t) { tagsChanged(t); });
    connectGuarded(tagHelpButton, &QToolButton::clicked, this, [this](bool) { tagHelp(); });
    connectGuarded(assignButton, &QToolButton::clicked, this, [this](bool) { assign(); });
    connectGuarded(atCaret, &QToolButton::clicked, this, [this](bool) { EditTagAtCaret(); });
    connectGuarded(m_editTag, &QAction::triggered, this, [this](bool) { EditTagAtCaret(); });
    connectGuarded(help, &QToolButton::clicked, this,
                   [this](bool) { m_services.ShowHelp(QStringLiteral("edytortagow.html")); });
    connectGuarded(m_enterValue, &QAction::triggered, this, [this](bool) { enterValue(); });
    connectGuarded(m_color, &QAction::triggered, this, [this](bool) { chooseColor(); });
    connectGuarded(m_file, &QAction::triggered, this, [this](bool) { chooseFile(); });
    connectGuarded(m_style, &QAction::triggered, this, [this](bool) { editStyle(); });
    connectGuarded(rowHelpAction, &QAction::triggered, this, [this](bool) { rowHelp(); });
    // A key moving through the rows shows the row it lands on.
    connectGuarded(m_list, &QTreeWidget::currentItemChanged, this,
                   [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                       if (current)
                           showDescription(current);
                       updateRowActions();
                   });
}

TagEditor::~TagEditor() = default;

void TagEditor::tagsChanged(const QString& text)
{
    if (TagDefinitionFile::exists(text))
        LoadTagDefinition(text);
}

// Adds a row with an empty value. Event rows get a play icon, others a file icon, and the extra
// flag is stored under ExtraRole.
QTreeWidgetItem* TagEditor::addRow(const QString& name, const QString& description, bool event, bool extra)
{
    auto* item = new QTreeWidgetItem(m_list, {name, QString(), description});
    item->setIcon(NameColumn, m_list->style()->standardIcon(event ? QStyle::SP_MediaPlay : QStyle::SP_FileIcon));
    item->setData(NameColumn, ExtraRole, extra);
    return item;
}

void TagEditor::LoadTagDefinition(const QString& tag)
{
    // The page is shown even when the tag then turns out to have no definition.
    if (m_page.show)
        m_page.show();
    // The list is cleared before reading, so a tag whose file does not load leaves no rows.
    m_list->clear();
    QStringList lines;
    if (TagDefinitionFile::readLines(tag, &lines) != TagDefinitionFile::Status::Loaded)
        return;
    for (const TagPanelRow& row : TagDefinitionFile::panelRows(TagDefinitionFile::parse(lines)))
        addRow(row.name, row.description, row.event, false);
}

void TagEditor::loadFromButton(const QString& tag)
{
    {
        // Signals are blocked so tagsChanged does not also load the name in its given case. The
        // load below uses the lowercase name, e.g. "TABLE" loads "table".
        const QSignalBlocker block(m_page.tags);
        m_page.tags->setEditText(tag);
    }
    LoadTagDefinition(tag.toLower());
}

void TagEditor::EditorDblClick()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor || !m_page.doubleClick->isChecked())
        return;
    // The editor selected the word clicked; the tag around the caret counts.
    editor->setCaret(editor->caret());
    EditTagAtCaret();
}

void TagEditor::EditTagAtCaret()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // An existing selection is parsed as it stands. Without one, a selection is first made from
    // the "<" before the caret to the tag's end.
    if (!editor->hasSelection()) {
        if (m_page.show)
            m_page.show();
        // Line by line around the caret: a copy of the whole page would
        // cost as much as the page is long.
        const TextPos caret = editor->caret();
        // Backwards from the caret: a "<" right at the caret is not before it.
        TextPos from = caret;
        // Columns are 1-based and string indexes 0-based. On the caret's line, last = column - 2
        // is the character before the caret. For "a<b>" with the caret at column 3, last is 1, "<"
        // is found at index 1, and from becomes column 2. If no "<" is found on any line, the scan
        // starts at the caret.
        qsizetype scanFrom = caret.column - 1; // the tag's text, after its "<"
        for (int n = caret.line; n >= 1; --n) {
            const QString line = editor->line(n);
            const qsizetype last = n == caret.line ? qsizetype(caret.column) - 2 : line.size() - 1;
            const qsizetype open = last >= 0 ? line.lastIndexOf(u'<', last) : -1;
            if (open >= 0) {
                from = {n, int(open) + 1};
                scanFrom = open + 1;
                break;
            }
        }
        // Forwards to the ">" outside quoted values, a line at a time, until
        // no later line could change where it is.
        QString text;
        QList<qsizetype> lineStarts;
        HtmlTagEnd end;
        // text holds the lines from from.line joined by "\n", and lineStarts holds each line's
        // offset in it. scanFrom indexes the first line, which starts at offset 0.
        for (int n = from.line, lines = editor->lineCount(); n <= lines; ++n) {
            if (n > from.line)
                text += u'\n';
            lineStarts << text.size();
            text += editor->line(n);
            end = htmlTagEnd(text, scanFrom);
            if (end.end >= 0 && end.settled)
                break;
        }
        // With no end up to the last line, nothing is selected and the rows stay as they are.
        if (end.end < 0)
            return;
        // The line of the tag's last character.
        const qsizetype line = std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), end.end - 1) - lineStarts.cbegin() - 1;
        // end.end is one past the tag's last character. For "a<b>" on one line, end.end is 4, the
        // line is 0, and the selection runs from column 2 to column 5, covering "<b>".
        editor->setSelection(from, TextPos {from.line + int(line), int(end.end - lineStarts[line]) + 1});
    }

    // The name ends at any white space, so a tag written over lines is
    // never taken for one whose name runs on into its first parameter.
    // The quotes as they are meant, so an unchanged "Przypisz" writes the
    // same values back.
    const std::optional<QByteArrayView> view = editor->selectionUtf8View();
    // Text is copied only when the editor offers no UTF-8 view. The copy must outlive the parser,
    // which reads from it.
    const QByteArray copied = view ? QByteArray() : editor->selectedText().toUtf8();
    HtmlUtf8Tokenizer parser(view ? *view : QByteArrayView(copied), HtmlTagSeparators::WhiteSpace);
    for (const HtmlUtf8Tokenizer::Token& token : parser.Tokens()) {
        if (!token.isTag())
            continue;
        const HtmlTagUtf8 tag = parser.tag(token);
        // A closing tag stops the loop. Each start tag before it reloads the definition, so for
        // "<b><i>" the rows end up as those of i.
        if (tag.Name.size() > 0 && tag.Name.data()[0] == '/')
            break;
        const QString name = toQString(tag.Name);
        {
            const QSignalBlocker block(m_page.tags);
            // The box shows the name as written. The load here is not lowercased, unlike in
            // loadFromButton.
            m_page.tags->setEditText(name);
        }
        LoadTagDefinition(name);
        for (const HtmlParamUtf8& p : tag.Params) {
            const QString raw = toQString(p.Raw);
            const QString paramName = toQString(p.Name);
            // A parameter with no "=", such as "checked", is marked bare. startTag then writes its
            // name alone when its value is empty.
            const bool bare = !raw.contains(u'=');
            QTreeWidgetItem* row = nullptr;
            // The first row whose name matches, ignoring case, takes the value. A repeated
            // attribute overwrites the value of that same row.
            for (int i = 0; i < m_list->topLevelItemCount() && !row; ++i)
                if (m_list->topLevelItem(i)->text(NameColumn).compare(paramName, Qt::CaseInsensitive) == 0)
                    row = m_list->topLevelItem(i);
            // An attribute the definition does not list keeps a row of its
            // own, so the next assign writes it back.
            if (!row) {
                const qsizetype eq = raw.indexOf(u'=');
                // The new row's name is the raw text before any "=", trimmed, and the row is
                // flagged under ExtraRole.
                row = addRow((eq < 0 ? raw : raw.left(eq)).trimmed(), QString(), false, true);
            }
            row->setText(ValueColumn, toQString(p.Value));
            row->setData(NameColumn, BareRole, bare);
        }
    }
}

void TagEditor::assign()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // Rows go in list order, including extra rows added from the document.
    QList<TagEditorLogic::Row> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        rows.append({item->text(NameColumn), item->text(ValueColumn), item->data(NameColumn, BareRole).toBool()});
    }
    const QString tag = m_page.tags->currentText();
    const QString endTag = QStringLiteral("</") + tag + QLatin1Char('>');
    const bool hasSelection = editor->hasSelection();
    // With a selection, only the start tag is built, replacing the selected text.
    const QString text = TagEditorLogic::assignText(tag, rows, hasSelection);

    // Where the start tag lands: from the selection's start over what the
    // insertion added (options such as quote escaping may lengthen it).
    const int start = std::min(editor->offsetOf(editor->anchor()), editor->offsetOf(editor->caret()));
    const int replaced = int(editor->selectedText().size());
    const int before = int(editor->text().size());
    m_services.InsertText(text);
    editor->setFocus();
    // The insert's length is the document's growth plus the text it replaced. For example, 100
    // characters with 10 selected growing to 115 gives 25.
    const int inserted = int(editor->text().size()) - before + replaced;
    if (!m_page.autoUpdate->isChecked() || inserted <= 0)
        return;
    const bool withEndTag = text.endsWith(QChar(0xE000) + endTag);
    // Continuing the example: with the end tag "</td>" present, the start tag is 25 - 5 = 20
    // characters long.
    const int startTagLength = inserted - (withEndTag ? int(endTag.size()) : 0);
    // Reselection happens only while the caret is still at or after the insertion's start.
    if (startTagLength > 0 && editor->offsetOf(editor->caret()) >= start)
        editor->setSelection(editor->positionOf(start), editor->positionOf(start + startTagLength));
}

// The current item counts only while it is also selected, so every row command does nothing once
// the selection is cleared.
static QTreeWidgetItem* selectedRow(QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TagEditor::setValue(const QString& value)
{
    if (QTreeWidgetItem* item = selectedRow(m_list))
        item->setText(ValueColumn, value);
}

void TagEditor::afterValue()
{
    if (m_page.autoUpdate->isChecked())
        assign();
}

void TagEditor::enterValue()
{
    QTreeWidgetItem* item = selectedRow(m_list);
    if (!item)
        return;
    const auto answer = Prompt::instance().inputText(m_services.dialogParent(),
                                                     QStringLiteral("Nowa wartość dla ") + item->text(NameColumn),
                                                     QStringLiteral("Wpisz nową wartość:"), item->text(ValueColumn));
    // Cancel or an empty answer changes nothing.
    if (!answer || answer->isEmpty())
        return;
    item->setText(ValueColumn, *answer);
    afterValue();
}

void TagEditor::chooseColor()
{
    if (!selectedRow(m_list) || !m_page.pickColor)
        return;
    if (const auto colour = m_page.pickColor()) {
        setValue(*colour);
        afterValue();
    }
}

void TagEditor::chooseFile()
{
    if (!selectedRow(m_list))
        return;
    // The project's folder, else the document's, else the home folder.
    QString folder = m_services.projectPath();
    if (folder.isEmpty() && !m_services.documentPath().isEmpty())
        folder = QFileInfo(m_services.documentPath()).absolutePath();
    if (folder.isEmpty())
        folder = QDir::homePath();
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Wybierz plik");
    q.folder = folder;
    // The last chosen file is offered again as the dialog's file name.
    q.fileName = m_lastFile;
    q.filter = QStringLiteral("Wszystkie pliki (*)");
    if (const auto chosen = Prompt::instance().openFile(m_services.dialogParent(), q)) {
        m_lastFile = *chosen;
        // The row receives what ResourcePath makes of the chosen path, not the path itself.
        setValue(m_services.ResourcePath(*chosen));
    }
    // m_lastFile persists across calls, so after any earlier choice, a cancelled dialog still runs
    // afterValue.
    if (!m_lastFile.isEmpty())
        afterValue();
}

void TagEditor::editStyle()
{
    QTreeWidgetItem* item = selectedRow(m_list);
    if (!item)
        return;
    // An empty result keeps the old value, but afterValue runs either way.
    const QString style = m_services.EditStyle(item->text(ValueColumn));
    if (!style.isEmpty())
        item->setText(ValueColumn, style);
    afterValue();
}

void TagEditor::chooseDefault(const QString& value)
{
    if (!selectedRow(m_list))
        return;
    setValue(value);
    afterValue();
}

void TagEditor::rowHelp()
{
    QTreeWidgetItem* item = selectedRow(m_list);
    // Only names that SafeName accepts are made into a help page path.
    if (item && SafeName(item->text(NameColumn)))
        m_services.ShowHelp(QStringLiteral("html\\a\\") + item->text(NameColumn) + QStringLiteral(".htm"));
}

void TagEditor::tagHelp()
{
    const QString tag = m_page.tags->currentText();
    if (SafeName(tag))
        m_services.ShowHelp(QStringLiteral("html\\e\\") + tag + QStringLiteral(".htm"));
}

void TagEditor::showDescription(QTreeWidgetItem* item) { m_description->setPlainText(item->text(DescriptionColumn)); }

void TagEditor::updateRowActions()
{
    const QTreeWidgetItem* item = selectedRow(m_list);
    // With no selected row, the three actions keep their previous enabled state.
    if (!item)
        return;
    const QString name = item->text(NameColumn);
    m_file->setEnabled(TagEditorLogic::allowsFile(name));
    m_color->setEnabled(TagEditorLogic::allowsColor(name));
    m_style->setEnabled(TagEditorLogic::allowsStyle(name));
}

void TagEditor::rowClicked(QTreeWidgetItem* item, const QPoint& globalPos)
{
    m_list->setCurrentItem(item);
    updateRowActions();
    // The defaults submenu is rebuilt on each press from the clicked row's description text.
    m_defaults->clear();
    for (const QString& value : TagEditorLogic::defaultValues(item->text(DescriptionColumn))) {
        // The caption has its ampersands doubled so they show literally. The action's data and the
        // chosen value keep the raw text.
        QAction* a = m_defaults->addAction(TagEditorLogic::menuCaption(value));
        a->setData(value);
        connectGuarded(a, &QAction::triggered, this, [this, value](bool) { chooseDefault(value); });
    }
    showDescription(item);
    m_menu->popup(globalPos);
}
