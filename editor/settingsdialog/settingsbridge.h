#pragma once

struct EntryPoints;

// "&Konfiguracja programu" opens the settings dialog.
void InstallSettingsDialog(EntryPoints& entryPoints);
