#pragma once

struct EntryPoints;

// The pickers behind their toolbar buttons and the "Znaki &specjalne ..." item.
void InstallPickers(EntryPoints& entryPoints);
