#pragma once

struct EntryPoints;

// Registers the handlers of the frame commands: the frames editor and the
// FRAMESET, FRAME and IFRAME dialogs.
void InstallFrameDialogs(EntryPoints& entryPoints);
