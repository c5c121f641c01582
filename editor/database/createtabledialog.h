#pragma once

#include <QDialog>

class EditorServices;
class QLineEdit;
class QMenu;
class QTableWidget;

// Tcreate_TABLE: a CREATE TABLE statement from a table name and a grid of
// columns (name, type, size, further attributes, default).
class CreateTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateTableDialog(EditorServices& services, QWidget* parent = nullptr);

    // GetCreateStatement: shows the builder; the statement on OK, empty otherwise.
    QString getCreateStatement();
    QString statement() const;

    static QPoint recordedCell(); // x: column, y: row
    static void resetRecordedCell();

private:
    void appendType(const QString& type);

    EditorServices& m_services;
    QLineEdit* m_name;
    QTableWidget* m_grid;
    QMenu* m_types;
};
