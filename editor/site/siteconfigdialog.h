#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

// Tserw_konfig: a site's folder, template and author, written to its site
// file by "&Ok".
class SiteConfigDialog : public QDialog {
    Q_OBJECT
public:
    static const QString FolderQuestion; // "Wybierz katalog główny dla serwisu:"

    explicit SiteConfigDialog(const QString& siteName, QWidget* parent = nullptr);

    // Shows the dialog for a site (nothing for an empty or unusable name)
    // and, when it was left through its update button, the update dialog.
    static void run(const QString& siteName, QWidget* parent);

    QString siteName() const { return m_site; }
    // The template chosen when the update button closed the dialog.
    QString pendingUpdate() const { return m_pendingUpdate; }

    // SpeedButton1Click: writes the three keys and closes; false (with a
    // message) when the file could not be written.
    bool save();
    // SpeedButton2Click: dane, grafika, notatki in the folder typed.
    void createSubfolders();
    // SpeedButton3Click: the documents linked to the chosen template.
    void updateLinked();
    void browse();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_site;
    QString m_pendingUpdate;
    QLabel* m_name; // Label2
    QLineEdit* m_folder; // DirectoryEdit1
    QComboBox* m_template; // ComboBox1
    QLineEdit* m_author; // Edit971
};
