#pragma once

#include <QString>
#include <QWidget>

class EditorServices;
class QLineEdit;
class QToolButton;

// A file box with a browse button. Only a file picked in the browse dialog
// goes through ResourcePath (when services are given); typed text stays as
// typed, so no question is asked while a path is being typed.
class FileNameEdit : public QWidget {
    Q_OBJECT
public:
    // The filter in Qt's form: "Opis (*.a *.b);;Wszystkie pliki (*.*)".
    FileNameEdit(QWidget* parent, const char* name, const QString& dialogCaption, const QString& filter,
                 EditorServices* resourcePaths = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }

    // The browse button's work (tests call it too).
    void browse();

signals:
    // A file was picked; the text is what the box now holds.
    void picked(const QString& text);

private:
    QLineEdit* m_edit;
    QToolButton* m_browse;
    QString m_caption;
    QString m_filter;
    EditorServices* m_services;
};
