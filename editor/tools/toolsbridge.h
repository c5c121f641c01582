#pragma once

struct EntryPoints;

// The commands that start the side programs (gifweave, sitepush, pomrel,
// sprucel, the find-in-files tool) and document information.
void InstallSidePrograms(EntryPoints& entryPoints);
