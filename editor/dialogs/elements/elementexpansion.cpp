/*
 * Expands a stored element into the current document. It loads both parts, collects their
 * placeholders (left part first), and acts on them in order: v labels become prompt rows, C and c
 * copy resources beside the document, and N opens a new document. Only then is the value prompt
 * shown, and the assembled text goes in through InsertText. Copies and new documents come before
 * the prompt, so cancelling it leaves them in place.
 */
#include "editor/dialogs/elements/elementexpansion.h"

#include "editor/dialogs/common/namevalueprompt.h"
#include "editor/dialogs/elements/elementstore.h"
#include "editor/dialogs/elements/elementtext.h"
#include "editor/dialogs/elements/resourcecopy.h"
#include "editor/services/editorservices.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QString kInformation = QStringLiteral("Informacja:");

// Whether the document really got saved is not known here; callers check documentPath afterwards.
void askToSave(EditorServices& services)
{
    Prompt::instance().info(services.dialogParent(), kInformation, QStringLiteral("Musisz teraz zapisać bieżący plik"));
    services.saveDocument();
}

} // namespace

bool ExpandMacro(EditorServices& services, const QString& category, const QString& name)
{
    const ElementStore::Parts parts = ElementStore::load(category, name);
    QStringList names;
    ElementText::CollectMacroParams(parts.left, names);
    ElementText::CollectMacroParams(parts.right, names);

    QHash<QString, QString> values;
    // Every collected placeholder counts, however short its name.
    if (!names.isEmpty()) {
        NameValuePrompt prompt(services);
        QStringList labels;
        ResourceCopy::Report report;
        bool askedToSave = false;
        bool unsaved = false;
        for (const QString& placeholder : names) {
            // An empty placeholder "%()%" gives a null kind that matches no branch, so it is
            // ignored.
            const QChar kind = placeholder.isEmpty() ? QChar() : placeholder.front();
            const QString argument = placeholder.mid(1);
            if (kind == ElementText::Value) {
                // A label repeated in the text gets one prompt row; assembling later fills every
                // occurrence with that single value.
                if (!labels.contains(argument)) {
                    labels << argument;
                    prompt.addRow(argument);
                }
            } else if (kind == ElementText::Folder || kind == ElementText::File) {
                // The save request is shown at most once per expansion. If the document is still
                // unsaved, each later C or c placeholder is skipped and only flagged.
                if (services.documentPath().isEmpty() && !askedToSave) {
                    askedToSave = true;
                    askToSave(services);
                }
                // Without a folder of its own the copy would land wherever the program runs.
                if (services.documentPath().isEmpty()) {
                    unsaved = true;
                    continue;
                }
                // Resources go beside the document: for "/x/page.html" into "/x".
                const QString folder = QFileInfo(services.documentPath()).absolutePath();
                if (kind == ElementText::Folder)
                    ResourceCopy::copyFolder(ElementStore::resourceRoot(), argument, folder, report);
                else
                    ResourceCopy::copyFile(ElementStore::resourceRoot(), argument, folder, report);
            } else if (kind == ElementText::NewDocument) {
                // An N placeholder always asks for a save of the new document. It also sets
                // askedToSave, so a later C or c does not prompt again.
                services.newDocument();
                askedToSave = true;
                askToSave(services);
            }
        }
        QString text = report.text();
        // The newline goes in only when the report has text of its own.
        if (unsaved)
            text.prepend(QStringLiteral("Dokument nie jest zapisany, więc zasoby elementu nie zostały skopiowane.")
                         + (text.isEmpty() ? QString() : QStringLiteral("\n")));
        if (!text.isEmpty())
            Prompt::instance().info(services.dialogParent(), kInformation, text);
        // With no placeholders at all, no prompt is shown and the text is inserted directly.
        if (!prompt.run())
            return false;
        for (int row = 0; row < prompt.rowCount(); ++row)
            values.insert(prompt.name(row), prompt.value(row));
    }
    services.InsertText(ElementText::assembled(parts.left, parts.right, values));
    return true;
}
