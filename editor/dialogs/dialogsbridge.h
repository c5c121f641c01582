#pragma once

#include "editor/dialogs/extraattributes.h"

#include <QString>

struct EntryPoints;

// Puts the attributes dialog and the colour palette into the main window's
// entry points (EditTagAttributes and the insert-colour command).
void InstallDialogs(EntryPoints& entryPoints);

// The attributes button of a markup dialog: the main window's attributes
// editor for the tag, its result kept as the dialog's extra attributes
// (replacing the former text, also with an empty one).
void EditExtraAttributes(ExtraAttributes::Dialog dialog, const QString& tag);
