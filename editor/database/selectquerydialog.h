#pragma once

#include <QDialog>

class EditorServices;
class MySqlConnection;
class QListWidget;
class QMenu;
class QTableWidget;

// Tselect_query: builds one SELECT from the chosen tables and a grid of
// fields, conditions and sort directions.
class SelectQueryDialog : public QDialog {
    Q_OBJECT
public:
    SelectQueryDialog(EditorServices& services, MySqlConnection& connection, const QStringList& tables,
                      QWidget* parent = nullptr);

    // GetQuery: shows the editor; the statement on OK, empty otherwise.
    QString getQuery();
    // The statement the grid describes now.
    QString statement() const;

    // The cell last selected, kept from one use to the next.
    static QPoint recordedCell();
    static void resetRecordedCell();

    // polePopup: the columns of the chosen tables, as the menu offers them.
    void fillFieldMenu();

private:
    void appendToRecordedCell(const QString& text);
    void setRecordedCell(const QString& text);

    EditorServices& m_services;
    MySqlConnection& m_connection;
    QListWidget* m_tables;
    QTableWidget* m_grid;
    QMenu* m_fieldMenu;
    QMenu* m_sortMenu;
};
