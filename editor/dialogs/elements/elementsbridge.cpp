#include "editor/dialogs/elements/elementsbridge.h"

#include "editor/dialogs/elements/userelementspage.h"
#include "editor/entrypoints.h"
#include "editor/mainwindow.h"

#include <QBoxLayout>

namespace {

// The main window's side of the page: it owns the category box on TabSheet1
// and calls these two at start and when the box changes.
class UserElementsOnPage : public UserElements {
public:
    explicit UserElementsOnPage(MainWindow& main)
        : m_page(new UserElementsPage(main.macros_category, main.services(), main.TabSheet1))
    {
        if (auto* layout = qobject_cast<QBoxLayout*>(main.TabSheet1->layout())) {
            // The stretch held the box at the top of an otherwise empty page.
            for (int i = layout->count() - 1; i >= 0; --i)
                if (layout->itemAt(i)->spacerItem())
                    delete layout->takeAt(i);
            layout->addWidget(m_page, 1);
        }
    }
    void LoadMacroCategories() override { m_page->LoadMacroCategories(); }
    void macros_categoryChange() override { m_page->macros_categoryChange(); }

private:
    UserElementsPage* m_page; // owned by TabSheet1
};

} // namespace

void InstallUserElements(EntryPoints& entryPoints)
{
    entryPoints.userElements = [](MainWindow& main) -> std::unique_ptr<UserElements> {
        return std::make_unique<UserElementsOnPage>(main);
    };
}
