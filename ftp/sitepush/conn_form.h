#pragma once

#include <QDialog>

class ConnectionBook;
class QListWidget;
class Taddconnection;

// "Połączenia:": the connection book's list; pick, add, edit, delete.
class Tconnections : public QDialog {
    Q_OBJECT
public:
    Tconnections(ConnectionBook& book, Taddconnection& editor, QWidget* parent = nullptr);

    // The selected connection's name (the section the connect step reads).
    QString selectedName() const;
    QListWidget* JvListBox1;

public slots:
    void FormCreate();
    void FillList();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void JvListBox1DblClick();

private:
    void saveFromEditor(const QString& previousName);

    ConnectionBook& m_book;
    Taddconnection& m_editor;
};
