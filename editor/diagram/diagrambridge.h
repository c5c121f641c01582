#pragma once

struct EntryPoints;

// The page diagram behind EntryPoints::diagram: the main window makes it on
// the first entry into its page tbs_diagram, where it stays.
void InstallDiagram(EntryPoints& entryPoints);
