#include "editor/site/templatedocuments.h"

#include "editor/services/editorservices.h"
#include "editor/site/templatestore.h"
#include "editor/site/templateupdatedialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QWidget>

namespace TemplateDocuments {

const QString AddToLinksCaption = QStringLiteral("Potrzebne potwierdzenie:");
const QString AddToLinksQuestion
    = QStringLiteral("Możliwe jest dodanie nowego dokumentu do listy samouaktualniania tego szablonu. Aby to zrobić "
                     "MUSISZ TERAZ zapisać plik na dysku\r\rCzy chcesz to zrobić ?");
const QString NoLinksMessage = QStringLiteral("Brak powiązań dla wybranego szablonu !");

void newFromTemplate(EditorServices& services, const QString& templatePath, const QString& linkListPath)
{
    services.newDocumentFrom(templatePath);
    const bool link = Prompt::instance().yesNo(services.dialogParent(), AddToLinksCaption, AddToLinksQuestion);
    // A cancelled save has no path: an entry for it would only stop later updates.
    if (link && services.saveDocument()) {
        const QString saved = services.documentPath();
        if (!saved.isEmpty() && saved != QLatin1String("[bez_nazwy]"))
            Templates::appendLink(linkListPath, saved);
    }
    services.fillTemplateFields();
    if (link)
        services.markDocumentModified();
}

void runUpdate(QWidget* parent, const QString& templatePath, const QString& linkListPath)
{
    TemplateUpdateDialog dialog(templatePath, Templates::links(linkListPath), parent);
    Modal::exec(&dialog);
}

QString plainCaption(QWidget* parent)
{
    // The program's own window is the last of the owners (dialogs and the
    // floating projects window have it as theirs).
    QWidget* top = parent;
    while (top && top->parentWidget())
        top = top->parentWidget();
    return top ? top->windowTitle() : QString();
}

} // namespace TemplateDocuments
