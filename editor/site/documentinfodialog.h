#pragma once

#include <QDialog>

class EditorServices;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

// Tfdocinfo: size, download times and drawn-in files of a saved page, and
// the notes kept beside it.
class DocumentInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit DocumentInfoDialog(EditorServices& services, QWidget* parent = nullptr);

    // LoadFileInfo: false (after the message) when the page cannot be read;
    // what was filled so far stays.
    bool load(const QString& path);
    // Button1 "&Zapisz informacje".
    bool saveNotes();

    // The editor's command: a saved document's dialog, or the message.
    static void showFor(EditorServices& services);
    // The dialog of any page (the projects window's "&Info nt. pliku").
    static void showFile(EditorServices& services, const QString& path);

protected:
    // Enter and Esc close without saving.
    void keyPressEvent(QKeyEvent* event) override;

private:
    EditorServices& m_services;
    QString m_path;
    QLabel* m_name;
    QLabel* m_size;
    QLabel* m_modified;
    QLabel* m_times[5];
    QTreeWidget* m_elements;
    QLineEdit* m_author;
    QLabel* m_created;
    QDateEdit* m_expires;
    QPlainTextEdit* m_notes;
};
