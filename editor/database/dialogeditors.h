#pragma once

#include <QList>
#include <QString>

class DocumentEditor;
class EditorServices;
class Highlighters;
class QBoxLayout;
class QDialog;
class QObject;
class QPushButton;
class QWidget;

// The editor's highlighters, or (without them) a set of the designed
// colours owned by `owner`.
Highlighters* editorHighlighters(EditorServices& services, QObject* owner);

// The small editors of the generator dialogs, with the standard edit menu
// (copy, cut, paste, delete, select all, undo) shared among them.
// An HTML box of a generator dialog, coloured by `highlighters`.
DocumentEditor* makeDialogEditor(QWidget* parent, const QString& objectName, const QString& text,
                                 Highlighters* highlighters);
void shareEditMenu(QWidget* owner, const QList<DocumentEditor*>& editors);
// The editor's text with CR LF after every line, the last included.
QString editorLinesCrLf(const DocumentEditor* editor);
// The header, footer and per-record boxes ("SynEdit1" to 3) that the two
// record-writing dialogs share, one under the other with their captions,
// sharing one edit menu.
struct RecordEditors {
    DocumentEditor* header = nullptr;
    DocumentEditor* footer = nullptr;
    DocumentEditor* pattern = nullptr;
};
RecordEditors addRecordEditors(QDialog* dialog, QBoxLayout* layout, EditorServices& services,
                               const QString& patternCaption, const QString& patternText);
// The row of "&Ok", "&Anuluj" and "Pomo&c" (SpeedButton2 to 4) at the foot
// of a generator dialog: OK accepts, Cancel rejects, help shows `helpPage`.
// Returns the OK button.
QPushButton* addOkCancelHelp(QDialog* dialog, QBoxLayout* layout, EditorServices& services, const QString& helpPage);
