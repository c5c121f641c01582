#pragma once

#include "editor/help/addresses.h"

struct EntryPoints;

// Puts the real help window into the main window's entry points: its insert
// links go to the main window's InsertText, and the help menu's handlers
// join the main window's command table.
void InstallHelpWindow(EntryPoints& entryPoints, const HelpAddresses& addresses = {});
