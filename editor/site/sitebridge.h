#pragma once

struct EntryPoints;

// Puts the projects window, the new-document dialog and the linked-document
// update into the main window's entry points and command table.
void InstallSite(EntryPoints& entryPoints);
