#pragma once

struct EntryPoints;

// The tag editor panel on the main window's page tbs_editor, the five
// buttons that load a tag into it and its F5 command.
void InstallTagEditor(EntryPoints& entryPoints);
