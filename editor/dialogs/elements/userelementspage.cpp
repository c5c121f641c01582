/*
 * Shows the element names of the category picked in a combo box owned by the caller, with a row of
 * tool buttons that add, delete and edit elements and add or delete categories through
 * ElementStore. Each handler changes the store first and then reads the tree or the box back from
 * ElementStore, so the widgets hold no state of their own. Questions and messages go through
 * Prompt with the services' dialog parent. A double click hands the selected element to
 * ExpandMacro for the current editor.
 */
#include "editor/dialogs/elements/userelementspage.h"

#include "editor/dialogs/elements/elementeditor.h"
#include "editor/dialogs/elements/elementexpansion.h"
#include "editor/dialogs/elements/elementstore.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The category box is only stored here, not filled: LoadMacroCategories has to run before the page
// offers any category.
UserElementsPage::UserElementsPage(QComboBox* categoryBox, EditorServices& services, QWidget* parent)
    : QWidget(parent)
    , elementCategoryBox(categoryBox)
    , m_services(services)
{
    setObjectName(QStringLiteral("userElementsPage"));
    macros = new QTreeWidget(this);
    macros->setObjectName(QStringLiteral("macros"));
    macros->setColumnCount(1);
    macros->setHeaderLabels({QStringLiteral("Nazwa")});
    macros->setRootIsDecorated(false);
    macros->setSelectionBehavior(QAbstractItemView::SelectRows);
    macros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The clicked item and column are dropped; insertSelectedElement reads the choice again
    // through selectedElement.
    connectGuarded(macros, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { insertSelectedElement(); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    // One row per tool button: object name, tooltip, glyph and the member function its click
    // calls. The buttons appear in the order of the rows.
    struct Button {
        const char* name;
        const char* hint;
        Glyphs::Glyph glyph;
        void (UserElementsPage::*fn)();
    };
    const Button rows[] = {
        {"SpeedButton7", "Dodaj do kategorii", Glyphs::Glyph::New, &UserElementsPage::addElement},
        {"SpeedButton8", "Usuń znacznik", Glyphs::Glyph::Cut, &UserElementsPage::deleteElement},
        {"SpeedButton9", "Edytuj znacznik", Glyphs::Glyph::Attributes, &UserElementsPage::editElement},
        {"SpeedButton12", "Skasuj kategorię", Glyphs::Glyph::Cancel, &UserElementsPage::deleteCategory},
        {"SpeedButton11", "Nowa kategoria", Glyphs::Glyph::Open, &UserElementsPage::addCategory},
    };
    for (const Button& b : rows) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(Glyphs::icon(b.glyph));
        button->setAutoRaise(true);
        // Each lambda captures its own member pointer by value, so every button calls its row's
        // handler; the checked flag of clicked is ignored.
        connectGuarded(button, &QToolButton::clicked, this, [this, fn = b.fn](bool) { (this->*fn)(); });
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the list all extra height; the button row keeps its own.
    layout->addWidget(macros, 1);
    layout->addWidget(panel);
}

QString UserElementsPage::category() const { return elementCategoryBox->currentText(); }

// The first selected row wins. With no selection the current row is used, and with neither the
// result is empty, which every caller here treats as nothing chosen.
QString UserElementsPage::selectedElement() const
{
    const QList<QTreeWidgetItem*> selected = macros->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text(0);
    return macros->currentItem() ? macros->currentItem()->text(0) : QString();
}

void UserElementsPage::tell(const QString& text)
{
    Prompt::instance().info(m_services.dialogParent(), QStringLiteral("Informacja:"), text);
}

// The box is emptied and refilled from the store, so its previous choice is lost; callers that
// need a category shown follow with showCategory or categoryChanged.
void UserElementsPage::LoadMacroCategories()
{
    elementCategoryBox->clear();
    const QIcon icon = Glyphs::icon(Glyphs::Glyph::Open);
    for (const QString& c : ElementStore::categories())
        elementCategoryBox->addItem(icon, c);
}

void UserElementsPage::categoryChanged() { LoadMacroList(category()); }

// The tree is rebuilt from the store, which drops any selection.
void UserElementsPage::LoadMacroList(const QString& category)
{
    macros->clear();
    const QIcon icon = Glyphs::icon(Glyphs::Glyph::New);
    for (const QString& name : ElementStore::elements(category)) {
        auto* item = new QTreeWidgetItem(macros, {name});
        item->setIcon(0, icon);
    }
}

void UserElementsPage::showCategory(const QString& category)
{
    const int index = elementCategoryBox->findText(category);
    // A name not in the box leaves the current index as it is, but the list below is reloaded
    // either way.
    if (index >= 0)
        elementCategoryBox->setCurrentIndex(index);
    categoryChanged();
}

void UserElementsPage::insertSelectedElement()
{
    const QString name = selectedElement();
    // Nothing happens without an open editor or a chosen element.
    if (!m_services.CurrentEditor() || name.isEmpty())
        return;
    ExpandMacro(m_services, category(), name);
}

void UserElementsPage::addElement()
{
    const QString cat = category();
    const std::optional<QString> answer = Prompt::instance().inputText(
        m_services.dialogParent(), QStringLiteral("Podaj nazwę nowego elementu:"), QStringLiteral("Nowy element:"));
    if (answer && !answer->isEmpty()) {
        const ElementStore::Result r = ElementStore::createElement(cat, *answer);
        // On Done the editor opens at once on the new element. Otherwise the message names the
        // element when the category is in the store, and the category when it is not, so a typed
        // name that is no category is reported as such.
        if (r == ElementStore::Result::Done)
            EditMacro(*answer, cat);
        else
            tell(ElementStore::message(r, ElementStore::categories().contains(cat) ? *answer : cat));
    }
    // The list is reloaded also after a cancel or a failure.
    LoadMacroList(cat);
}

void UserElementsPage::deleteElement()
{
    const QString name = selectedElement();
    if (name.isEmpty())
        return;
    if (!Prompt::instance().yesNo(m_services.dialogParent(), QStringLiteral("Pytanie:"),
                                  QStringLiteral("Czy mam usunąć zaznaczony element? (przywrócenie nie będzie możliwe)")))
        return;
    const ElementStore::Result r = ElementStore::removeElement(category(), name);
    if (r != ElementStore::Result::Done)
        tell(ElementStore::message(r, name));
    LoadMacroList(category());
}

void UserElementsPage::editElement()
{
    const QString name = selectedElement();
    if (!name.isEmpty())
        EditMacro(name, category());
}

void UserElementsPage::addCategory()
{
    const std::optional<QString> answer = Prompt::instance().inputText(
        m_services.dialogParent(), QStringLiteral("Podaj nazwę nowej kategorii:"), QStringLiteral("Nazwa:"));
    if (!answer || answer->isEmpty())
        return;
    const ElementStore::Result r = ElementStore::createCategory(*answer);
    if (r != ElementStore::Result::Done) {
        tell(ElementStore::message(r, *answer));
        return;
    }
    // Reached only after a successful create: the box is refilled, then moved to the new name,
    // which also reloads the element list.
    LoadMacroCategories();
    showCategory(*answer);
}

void UserElementsPage::deleteCategory()
{
    const QString cat = category();
    if (!Prompt::instance().yesNo(m_services.dialogParent(), QStringLiteral("Usuwanie:"),
                                  QStringLiteral("Kategoria zostanie usunięta. Czy chcesz tego?"),
                                  Prompt::Icon::Information))
        return;
    // Only a category of the list: the box's text may be anything typed.
    if (!cat.isEmpty()) {
        const ElementStore::Result r = ElementStore::removeCategory(cat);
        if (r != ElementStore::Result::Done)
            tell(ElementStore::message(r, cat));
    }
    // Reached after a removal, a failed one or an empty category; the box is refilled and the list
    // follows whatever the box now shows.
    LoadMacroCategories();
    categoryChanged();
}

void UserElementsPage::EditMacro(const QString& name, const QString& category)
{
    // current is the element's name in the store. A changed name is renamed first, and a refused
    // rename shows the message and runs the editor again with its content, so nothing is saved
    // under a name that failed. Example: editing a and typing b where b exists shows the message;
    // typing c next renames a to c and saves the parts under c. A cancel returns before
    // LoadMacroList and leaves the tree unchanged.
    QString current = name;
    ElementEditor editor(m_services);
    editor.setElement(name, ElementStore::load(category, name));
    for (;;) {
        if (!editor.run())
            return;
        const QString wanted = editor.name();
        if (wanted != current) {
            // Never onto another element: the editor stays open for another name.
            const ElementStore::Result r = ElementStore::renameElement(category, current, wanted);
            if (r != ElementStore::Result::Done) {
                tell(ElementStore::message(r, wanted));
                continue;
            }
            current = wanted;
        }
        // The parts are saved under the settled name only after any rename has succeeded.
        ElementStore::save(category, current, editor.parts());
        break;
    }
    LoadMacroList(category);
}
