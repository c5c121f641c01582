/*
 * Keeps one attribute text per markup dialog in a static array indexed by the Dialog enum, maps
 * each dialog to its tag name, and stores the attributes dialog's result for a dialog.
 */
#include "editor/dialogs/common/extraattributes.h"

#include "editor/services/editorservices.h"

#include <array>

namespace ExtraAttributes {

namespace {
std::array<QString, kDialogs>& store()
{
    // This function-local static is built on first use and lives for the rest of the run.
    static std::array<QString, kDialogs> texts;
    return texts;
}
} // namespace

QString get(Dialog dialog) { return store()[size_t(dialog)]; }

void set(Dialog dialog, const QString& text) { store()[size_t(dialog)] = text; }

QString tagOf(Dialog dialog)
{
    // The entries follow the enum's order, because the enumerator's value is the index.
    static const char* const tags[kDialogs] = {
        "body",
        "img",
        "a",
        "font",
        "marquee",
        "table",
        "frame",
        "iframe",
        "form",
        "textarea",
        "select",
        "ol",
        "script",
        "hr",
    };
    return QString::fromLatin1(tags[size_t(dialog)]);
}

void clearAll()
{
    for (QString& s : store())
        s.clear();
}

} // namespace ExtraAttributes

void EditExtraAttributes(EditorServices& services, ExtraAttributes::Dialog dialog, const QString& tag)
{
    ExtraAttributes::set(dialog, services.EditTagAttributes(tag));
}
