#pragma once

struct EntryPoints;

// The CSS editor behind the main window: EditStyle (a field's style) and
// the commands "Edytuj arkusz stylów" / "Styl &CSS" (a STYLE element) and
// "Edytuj styl dla znacznika" (the style around the selection).
void InstallCssEditor(EntryPoints& entryPoints);
