#include "editor/site/cssbridge.h"

#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/site/csseditor.h"

void InstallCssEditor(EntryPoints& entryPoints)
{
    entryPoints.cssEditor = [](EditorServices& services, const QString& style) {
        return CssEditor::editFieldStyle(services, style);
    };
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9715Click"), [&services] { CssEditor::editStyleSheet(services); });
        table.setHandler(QStringLiteral("ToolbarButton9716Click"), [&services] { CssEditor::editForTag(services); });
    });
}
