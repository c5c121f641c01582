#pragma once

struct EntryPoints;

// The commands that start the side programs (gifweave, sitepush, pomrel,
// sprucel, the find-in-files tool).
void InstallSidePrograms(EntryPoints& entryPoints);
