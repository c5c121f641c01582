#pragma once

struct EntryPoints;

// The link checker in the main window: made by the link-check command or at
// start when it was docked, docked into the bottom panel by its own button.
void InstallLinkChecker(EntryPoints& entryPoints);
