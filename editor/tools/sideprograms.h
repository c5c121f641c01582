#pragma once

#include <QString>
#include <QStringList>

class EditorServices;

// The suite's side programs, started from the program folder without
// waiting, each with an argument list.
namespace SidePrograms {

// Relative to the program folder.
inline const char* const Gifweave = "gifweave";
inline const char* const Sitepush = "sitepush";
inline const char* const Pomrel = "pomrel";
inline const char* const Sprucel = "parser/sprucel";
// The find-in-files tool lies outside the suite.
inline const char* const FindInFiles = "ff/ff";

// Starts ProgramDir/<program>; a start that fails is shown with its reason.
bool start(EditorServices& services, const QString& program, const QStringList& arguments = {});

// "&Walidacja kodu": sprucel with the current document's saved file, or
// the message that it must be saved first.
void validateDocument(EditorServices& services);

} // namespace SidePrograms
