#pragma once

struct EntryPoints;

// Registers the markup commands and text transformations on their rows.
void InstallMarkupCommands(EntryPoints& entryPoints);
