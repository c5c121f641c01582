#pragma once

#include <QString>

class EditorServices;

// ExpandMacro: inserts the element category/name into the current document
// after asking for its values, copying its resources and opening a new
// document, as its placeholders say. Cancelling the value prompt inserts
// nothing (resources already copied stay). False when nothing was inserted.
// A missing element file throws FileError (the error box shows it).
bool ExpandMacro(EditorServices& services, const QString& category, const QString& name);
