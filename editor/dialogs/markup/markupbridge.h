#pragma once

struct EntryPoints;

// Registers the handlers of the markup dialogs' commands: every row of the
// launcher table.
void InstallMarkupDialogs(EntryPoints& entryPoints);
