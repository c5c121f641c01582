#pragma once

struct EntryPoints;

// Registers the handlers of the single-element markup dialogs' commands
// ("Wstaw obrazek").
void InstallMarkupDialogs(EntryPoints& entryPoints);
