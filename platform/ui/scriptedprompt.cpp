/*
 * Answers every Prompt question from a queue of expectations set by a test, instead of showing
 * dialogs. Each call records what was asked and passes the record to take. take hands out the
 * front expectation only when its caption matches and its text part, if any, occurs in the
 * question's text; otherwise it reports the question to the failure handler and gives no answer.
 * Each question type then reads the one answer type it accepts from the variant, and falls back to
 * a cancel-like result when the answer is missing or of another type.
 */
#include "platform/ui/scriptedprompt.h"

#include <QMetaEnum>

namespace {
const char* kindName(ScriptedPrompt::Kind k)
{
    switch (k) {
    case ScriptedPrompt::Kind::Message: return "message";
    case ScriptedPrompt::Kind::Input: return "input";
    case ScriptedPrompt::Kind::OpenFile: return "open file";
    case ScriptedPrompt::Kind::SaveFile: return "save file";
    case ScriptedPrompt::Kind::Folder: return "folder";
    case ScriptedPrompt::Kind::Color: return "colour";
    case ScriptedPrompt::Kind::Font: return "font";
    case ScriptedPrompt::Kind::Printer: return "printer";
    }
    return "?";
}
// A file question answered with paths or with one path as text.
std::optional<Prompt::FileAnswer> fileAnswer(const std::optional<ScriptedPrompt::Answer>& a, int filterIndex)
{
    if (a) {
        // A FileAnswer is used whole, its own filter index included; a plain string becomes one
        // path with the question's filter index.
        if (const auto* f = std::get_if<Prompt::FileAnswer>(&*a))
            return *f;
        if (const auto* s = std::get_if<QString>(&*a))
            return Prompt::FileAnswer {{*s}, filterIndex};
    }
    return std::nullopt;
}
} // namespace

ScriptedPrompt::ScriptedPrompt(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure))
{
}

void ScriptedPrompt::expect(const QString& caption, Answer answer, const QString& textPart)
{
    m_queue.push_back({caption, textPart, std::move(answer)});
}

void ScriptedPrompt::expectFile(const QString& caption, const QString& path, int filterIndex)
{
    expect(caption, FileAnswer {{path}, filterIndex});
}

QStringList ScriptedPrompt::captions() const
{
    QStringList out;
    for (const Record& r : m_records)
        out << r.caption;
    return out;
}

QStringList ScriptedPrompt::pending() const
{
    QStringList out;
    for (const Expectation& e : m_queue)
        out << e.caption + (e.textPart.isEmpty() ? QString() : QStringLiteral(" [") + e.textPart + u']');
    return out;
}

std::optional<ScriptedPrompt::Answer> ScriptedPrompt::take(const Record& record)
{
    // Every question is recorded, matched or not, so captions() lists all that were asked, in
    // order.
    m_records << record;
    if (!m_queue.empty()) {
        const Expectation& e = m_queue.front();
        // Only the front expectation is tried: a question out of order fails even when a later
        // expectation would fit, and the queue is left as it was.
        if (e.caption == record.caption && (e.textPart.isEmpty() || record.text.contains(e.textPart))) {
            // Copied before pop_front, which destroys the element that e refers to.
            Answer a = e.answer;
            m_queue.pop_front();
            return a;
        }
    }
    QString msg = QStringLiteral("Unscripted %1 question \"%2\": %3")
                      .arg(QLatin1String(kindName(record.kind)), record.caption, record.text);
    if (!m_queue.empty())
        msg += QStringLiteral(" (next expected: \"%1\")").arg(m_queue.front().caption);
    if (m_onFailure)
        m_onFailure(msg);
    return std::nullopt;
}

Prompt::Button ScriptedPrompt::message(QWidget*, const QString& caption, const QString& text, Buttons buttons,
                                       Icon icon, Button)
{
    const auto a = take({Kind::Message, caption, text, buttons, icon, {}});
    if (a) {
        if (const auto* b = std::get_if<Button>(&*a))
            return *b;
        if (const auto* ok = std::get_if<bool>(&*a))
            return *ok ? (buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok) : QMessageBox::Cancel;
    }
    // Neutral: Cancel where offered, else No, else Ok (an information box).
    if (buttons & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    if (buttons & QMessageBox::No)
        return QMessageBox::No;
    return QMessageBox::Ok;
}

std::optional<QString> ScriptedPrompt::inputText(QWidget*, const QString& caption, const QString& label,
                                                 const QString& value, bool)
{
    // The label goes where message puts its text, so a text part is matched against the label.
    const auto a = take({Kind::Input, caption, label, {}, Icon::None, value});
    if (a)
        if (const auto* s = std::get_if<QString>(&*a))
            return *s;
    return std::nullopt;
}

std::optional<Prompt::FileAnswer> ScriptedPrompt::openFiles(QWidget*, const FileQuestion& q, bool)
{
    // For file questions the filter string takes the place of the text, so a text part is matched
    // against the filter; the start folder is recorded as well.
    return fileAnswer(take({Kind::OpenFile, q.caption, q.filter, {}, Icon::None, q.folder}), q.filterIndex);
}

std::optional<Prompt::FileAnswer> ScriptedPrompt::saveFile(QWidget*, const FileQuestion& q)
{
    // The proposed path joins folder and name with a slash; an empty name leaves just the folder.
    return fileAnswer(take({Kind::SaveFile, q.caption, q.filter, {}, Icon::None, q.folder + (q.fileName.isEmpty() ? QString() : QLatin1Char('/') + q.fileName)}),
                      q.filterIndex);
}

std::optional<QString> ScriptedPrompt::folder(QWidget*, const QString& caption, const QString& start)
{
    const auto a = take({Kind::Folder, caption, {}, {}, Icon::None, start});
    if (a)
        if (const auto* s = std::get_if<QString>(&*a))
            return *s;
    return std::nullopt;
}

std::optional<QColor> ScriptedPrompt::color(QWidget*, const QString& caption, const QColor& initial)
{
    const auto a = take({Kind::Color, caption, {}, {}, Icon::None, initial.name()});
    if (a)
        if (const auto* c = std::get_if<QColor>(&*a))
            return *c;
    return std::nullopt;
}

std::optional<QFont> ScriptedPrompt::font(QWidget*, const QString& caption, const QFont& initial)
{
    const auto a = take({Kind::Font, caption, {}, {}, Icon::None, initial.toString()});
    if (a)
        if (const auto* f = std::get_if<QFont>(&*a))
            return *f;
    return std::nullopt;
}

bool ScriptedPrompt::printer(QWidget*, const QString& caption, QPrinter*)
{
    const auto a = take({Kind::Printer, caption, {}, {}, Icon::None, {}});
    if (a)
        if (const auto* b = std::get_if<bool>(&*a))
            return *b;
    // No answer, or an answer that is not a bool, counts as cancelled.
    return false;
}
