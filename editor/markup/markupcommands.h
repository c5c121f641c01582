#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class EditorServices;

// The main window's commands that put fixed markup into the current
// document or transform its text: line breaks, alignment, headings, text
// styles, lists, tables, frames, form fields, PHP, template pieces, the
// clipboard pasted with markup around it, tags removed, the date, the last
// insertion repeated, a style sheet attached. Each is run by its row key.
class MarkupCommands : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit MarkupCommands(EditorServices& services, QObject* parent = nullptr);

    // Every row key this object handles.
    static QStringList keys();
    // Runs a command; `caption` is the clicked item's (the PHP variables
    // insert it). False for a key that is not ours.
    bool run(const QString& key, const QString& caption = {});
    // What a command needs besides a document on the code page (a
    // selection, a text to repeat); true for the others.
    bool available(const QString& key) const;
    // Keys whose rows follow available().
    static QStringList conditionalKeys();

    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    void pasteBetween(const QString& open, const QString& close);
    void pasteAsList(const QString& open, const QString& close);
    void styledParagraph();
    void linesWithBreaks();
    void removeAllTags();
    void attachStyleSheet();

    EditorServices& m_services;
    Clock m_clock;
};
