#include "editor/dialogs/elements/elementsbridge.h"

#include "editor/dialogs/elements/userelementspage.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"

#include <QBoxLayout>

namespace {

// The main window's side of the page: it owns the category box on userElementsPage
// and calls these two at start and when the box changes.
class UserElementsOnPage : public UserElements {
public:
    explicit UserElementsOnPage(MainWindow& main)
        : m_page(new UserElementsPage(main.elementCategoryBox(), main.services(), main.userElementsPage()))
    {
        if (auto* layout = qobject_cast<QBoxLayout*>(main.userElementsPage()->layout())) {
            // The stretch held the box at the top of an otherwise empty page.
            for (int i = layout->count() - 1; i >= 0; --i)
                if (layout->itemAt(i)->spacerItem())
                    delete layout->takeAt(i);
            layout->addWidget(m_page, 1);
        }
    }
    void LoadMacroCategories() override { m_page->LoadMacroCategories(); }
    void categoryChanged() override { m_page->categoryChanged(); }

private:
    UserElementsPage* m_page; // owned by userElementsPage
};

} // namespace

void InstallUserElements(EntryPoints& entryPoints)
{
    entryPoints.userElements = [](MainWindow& main) -> std::unique_ptr<UserElements> {
        return std::make_unique<UserElementsOnPage>(main);
    };
}
