#pragma once

struct EntryPoints;

// Puts the attributes dialog and the colour palette into the main window's
// entry points (EditTagAttributes and the insert-colour command).
void InstallDialogs(EntryPoints& entryPoints);
