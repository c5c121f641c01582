#pragma once

#include "platform/ui/prompt.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <variant>

// Answers questions from a queue of expected ones, matched by caption (and
// optionally by a part of the text), and records every question. A question
// nobody scripted is reported through the failure handler and answered
// neutrally (Cancel, no answer): it never blocks and never throws.
class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Message,
                      Input,
                      OpenFile,
                      SaveFile,
                      Folder,
                      Color,
                      Font,
                      Printer };

    struct Record {
        Kind kind;
        QString caption;
        QString text; // message text, input label, or file filter
        Buttons buttons;
        Icon icon = Icon::None;
        QString value; // proposed input value or file name / start folder
    };

    // An answer: a button, a text (or no text), file paths, a colour, a font,
    // or a plain accept/cancel for printer set-up.
    struct NoAnswer { };
    using Answer = std::variant<Button, QString, NoAnswer, FileAnswer, QColor, QFont, bool>;

    using FailureHandler = std::function<void(const QString&)>;
    explicit ScriptedPrompt(FailureHandler onFailure);

    // Expect a question with this caption (and text part, if given).
    void expect(const QString& caption, Answer answer, const QString& textPart = {});
    void expectFile(const QString& caption, const QString& path, int filterIndex = 1);

    const QList<Record>& records() const { return m_records; }
    QStringList captions() const;
    void clearRecords() { m_records.clear(); }
    // Expectations not yet used.
    QStringList pending() const;
    void clearPending() { m_queue.clear(); }

    Button message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons, Icon icon,
                   Button defaultButton) override;
    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& label,
                                     const QString& value, bool password) override;
    std::optional<FileAnswer> openFiles(QWidget* parent, const FileQuestion& q, bool multiple) override;
    std::optional<FileAnswer> saveFile(QWidget* parent, const FileQuestion& q) override;
    std::optional<QString> folder(QWidget* parent, const QString& caption, const QString& start) override;
    std::optional<QColor> color(QWidget* parent, const QString& caption, const QColor& initial) override;
    std::optional<QFont> font(QWidget* parent, const QString& caption, const QFont& initial) override;
    bool printer(QWidget* parent, const QString& caption, QPrinter* printer) override;

private:
    struct Expectation {
        QString caption;
        QString textPart;
        Answer answer;
    };
    // The answer for this question, or nothing (and a failure) when unscripted.
    std::optional<Answer> take(const Record& record);

    FailureHandler m_onFailure;
    std::deque<Expectation> m_queue;
    QList<Record> m_records;
};
