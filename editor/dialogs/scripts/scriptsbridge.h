#pragma once

struct EntryPoints;

// Registers the commands of the script dialogs (SCRIPT, window.open, the
// JavaScript dialog functions) and the media dialogs (sound, Flash, HR).
void InstallScriptDialogs(EntryPoints& entryPoints);
