#pragma once

#include <QString>

class EditorServices;
class QWidget;

namespace TemplateDocuments {

// "Możliwe jest dodanie nowego dokumentu do listy samouaktualniania ..."
extern const QString AddToLinksCaption;
extern const QString AddToLinksQuestion;
extern const QString NoLinksMessage; // "Brak powiązań dla wybranego szablonu !"

// A new document from the template: the question whether to add it to the
// template's link list (on Yes it is saved first and its path appended once
// the save gave it one), then its fields. On Yes the document stays marked
// modified, since the file saved holds the template before its fields.
void newFromTemplate(EditorServices& services, const QString& templatePath, const QString& linkListPath);

// Taktualizacja over the template and its link list, run modally.
void runUpdate(QWidget* parent, const QString& templatePath, const QString& linkListPath);

// The caption of a plain message box: the title of the program's window
// among the owners of `parent`.
QString plainCaption(QWidget* parent);

} // namespace TemplateDocuments
