#pragma once

struct EntryPoints;

// What the program block installs into a new main window: every feature's
// bridge (windows, services and the registrars of their commands). Tests
// that check the program's own commands install the same.
void InstallFeatures(EntryPoints& entryPoints);
