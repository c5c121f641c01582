#pragma once

#include <QList>
#include <QString>

class DocumentEditor;
class QWidget;

// The small editors of the generator dialogs, with the standard edit menu
// (copy, cut, paste, delete, select all, undo) shared among them.
DocumentEditor* makeDialogEditor(QWidget* parent, const QString& objectName, const QString& text);
void shareEditMenu(QWidget* owner, const QList<DocumentEditor*>& editors);
// The editor's text with CR LF after every line, the last included.
QString editorLinesCrLf(const DocumentEditor* editor);
