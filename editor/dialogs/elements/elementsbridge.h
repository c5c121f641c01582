#pragma once

struct EntryPoints;

// Puts the user-elements page into the main window's left panel.
void InstallUserElements(EntryPoints& entryPoints);
