#pragma once

struct EntryPoints;

// Puts the preview on the main window's page tbs_preview, follows the main
// pages' changes and registers "W domyślnej &przeglądarce". Turns the
// browser's sandbox off when the program runs as root.
void InstallPreview(EntryPoints& entryPoints);
