#pragma once

#include <QDialog>

class DocumentEditor;
class EditorServices;

// Tquery: an SQL scratch pad with keyword and skeleton buttons; OK (or Enter,
// even in its editor) puts the text into the document.
class QueryBuilderDialog : public QDialog {
    Q_OBJECT
public:
    explicit QueryBuilderDialog(EditorServices& services, QWidget* parent = nullptr);

    DocumentEditor* editor() const { return m_editor; }

private:
    void insertAtCaret(const QString& text);
    void acceptAndInsert();

    EditorServices& m_services;
    DocumentEditor* m_editor;
};
