#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QListWidget;

// Taktualizacja: the documents linked to a template, the chosen ones to
// receive its HEADER and FOOTER blocks. After a stop it stays open with its
// selection, so the user can mend the file and press "&Ok" again.
class TemplateUpdateDialog : public QDialog {
    Q_OBJECT
public:
    static const QString SuccessMessage; // "Aktualizacja zakończona pełnym sukcesem"

    TemplateUpdateDialog(const QString& templatePath, const QStringList& links, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

    // SpeedButton1Click: the update of the selected entries.
    void updateDocuments();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QByteArray m_template; // sin
    QString m_templatePath;
    QListWidget* m_list; // ListBox1
};
