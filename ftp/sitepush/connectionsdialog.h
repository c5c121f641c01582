#pragma once

#include <QDialog>

class ConnectionBook;
class QListWidget;
class ConnectionEditor;

// "Połączenia:": the connection book's list; pick, add, edit, delete.
class ConnectionsDialog : public QDialog {
    Q_OBJECT
public:
    ConnectionsDialog(ConnectionBook& book, ConnectionEditor& editor, QWidget* parent = nullptr);

    // The selected connection's name (the section the connect step reads).
    QString selectedName() const;
    QListWidget* connectionList;

public slots:
    void fillListOnOpen();
    void fillList();
    void addConnection();
    void deleteConnection();
    void editConnection();
    void connectSelected();
    void cancelPick();
    void pickOnDoubleClick();

private:
    // False when the user would not replace another connection: nothing is written.
    bool saveFromEditor(const QString& previousName);

    ConnectionBook& m_book;
    ConnectionEditor& m_editor;
};
