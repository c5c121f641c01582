#pragma once

struct EntryPoints;

// The typing aids on every document editor, the PHP hint panel at the
// bottom of the main window, and the edit, bookmark, line-number,
// column-mode and "Manual &PHP" commands.
void InstallTypingAids(EntryPoints& entryPoints);
