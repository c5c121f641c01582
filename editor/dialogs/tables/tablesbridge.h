#pragma once

struct EntryPoints;

// Registers the handlers of the table commands: the quick table, the table
// editor and the CSV import.
void InstallTableDialogs(EntryPoints& entryPoints);
