#pragma once

struct EntryPoints;

// Registers the commands of the form editor, the TEXTAREA, SELECT and lists dialogs.
void InstallFormDialogs(EntryPoints& entryPoints);
