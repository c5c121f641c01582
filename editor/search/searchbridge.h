#pragma once

struct EntryPoints;

// Registers the find, go-to-line and printing commands on their rows.
void InstallSearchCommands(EntryPoints& entryPoints);
