#pragma once

class EditorServices;

// The edit commands of "&Edycja" and the editor's pop-up menu, on the
// current document's editor (nothing without one).
namespace EditCommands {
void undo(EditorServices& services);
void redo(EditorServices& services);
void cut(EditorServices& services);
void copy(EditorServices& services);
void paste(EditorServices& services);
void deleteSelection(EditorServices& services);
void selectAll(EditorServices& services);
// "&Numeruj linie": the setting flips and the current gutter follows at once.
void toggleLineNumbers(EditorServices& services);
// "Zaznaczanie &kolumnowe": the current editor's selection mode flips.
void toggleColumnMode(EditorServices& services);
void setBookmark(EditorServices& services, int n);
void gotoBookmark(EditorServices& services, int n);
} // namespace EditCommands
