/*
 * Launches the suite's helper programs from the program folder without waiting for them, and
 * reports a failed launch in a warning dialog.
 */
#include "editor/tools/sideprograms.h"

#include "editor/services/editorservices.h"
#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/ui/prompt.h"

namespace SidePrograms {

bool start(EditorServices& services, const QString& program, const QStringList& arguments)
{
    // The program name is joined to the program folder as is, so a name holding a subfolder
    // resolves under that folder.
    const QString path = ProgramDir::get() + QLatin1Char('/') + program;
    QString reason;
    // The launch does not wait for the program. On failure, `reason` is filled in and goes into
    // the warning, which shows the full path.
    if (Launcher::startDetached({path, arguments, {}}, &reason))
        return true;
    Prompt::instance().warning(services.dialogParent(), QStringLiteral("kestrune"),
                               QStringLiteral("Nie mogę uruchomić programu %1: %2").arg(path, reason));
    return false;
}

void validateDocument(EditorServices& services)
{
    const QString path = services.documentPath();
    // An empty path means the document has never been saved, so there is no file to validate, and
    // nothing is launched.
    if (path.isEmpty()) {
        Prompt::instance().message(services.dialogParent(), QStringLiteral("kestrune"),
                                   QStringLiteral("Musisz najpierw zapisać dokument na dysku"), QMessageBox::Ok,
                                   Prompt::Icon::None);
        return;
    }
    // One argument whatever the path holds: no shell sees it.
    start(services, QString::fromLatin1(Sprucel), {path});
}

} // namespace SidePrograms
