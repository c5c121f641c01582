#pragma once

#include "editor/services/commandhandler.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <span>

class EditorServices;

// The main window's commands that put fixed markup into the current
// document or transform its text: line breaks, alignment, headings, text
// styles, lists, tables, frames, form fields, PHP, template pieces, the
// clipboard pasted with markup around it, tags removed, the date, the last
// insertion repeated, a style sheet attached.
class MarkupCommands : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit MarkupCommands(EditorServices& services, QObject* parent = nullptr);

    // The rows this object handles, with what they need besides a document
    // on the code page (a selection, something to paste, a text to repeat).
    static std::span<const CommandHandler<MarkupCommands>> handlers();
    // Runs a row's handler without the window; false for a key that is not
    // ours.
    bool run(const QString& key);
    // The clicked item's caption (the PHP variables insert it).
    void setClickedCaption(std::function<QString()> caption) { m_clickedCaption = std::move(caption); }

    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    bool hasSelection() const;
    bool canPaste() const;
    bool hasSomethingToRepeat() const;
    QString selectedText() const;
    void formSkeleton();
    void insertClickedCaption();
    void pasteBetween(const QString& open, const QString& close);
    void pasteAsList(const QString& open, const QString& close);
    void styledParagraph();
    void linesWithBreaks();
    void removeAllTags();
    void attachStyleSheet();

    EditorServices& m_services;
    Clock m_clock;
    std::function<QString()> m_clickedCaption;
};
