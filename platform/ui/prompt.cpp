/*
 * Holds the one process-wide Prompt, created as a RealPrompt on first use unless a test installed
 * another, and implements the real dialogs with Qt's message box, input, file, colour, font and
 * print dialogs. The base-class conveniences are built on message() and openFiles(), so a
 * replacement prompt only has to answer those virtual calls. File questions may carry their
 * filters either in Qt's form or in the pipe-separated form, which qtFilter converts before the
 * dialogs and the 1-based filter index see them.
 */
#include "platform/ui/prompt.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {
std::unique_ptr<Prompt>& slot()
{
    static std::unique_ptr<Prompt> p;
    return p;
}

QMessageBox::Icon toQt(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "Opis (*.htm)|*.htm|..." is accepted as well as Qt's own filter form.
QString qtFilter(const QString& filter)
{
    // A filter with no pipe is taken to be in Qt's form and is passed through.
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Pairs of description and patterns: "Texts|*.txt;*.log|All|*.*" gives "Texts (*.txt
    // *.log);;All (*.*)". A trailing odd piece with no patterns after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // A description that already shows its patterns in brackets, as "Opis (*.htm)", is kept
        // unchanged.
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// The caption's width plus room for the title bar's buttons.
int captionWidth(const QWidget& window, const QString& caption)
{
    return QFontMetrics(window.font()).horizontalAdvance(caption) + 140;
}

QString startPath(const Prompt::FileQuestion& q)
{
    // Either part may be empty; when both are empty the result is an empty path.
    if (q.fileName.isEmpty())
        return q.folder;
    if (q.folder.isEmpty())
        return q.fileName;
    return q.folder + QLatin1Char('/') + q.fileName;
}

void selectFilter(QFileDialog& dialog, const Prompt::FileQuestion& q)
{
    const QStringList filters = qtFilter(q.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // filterIndex counts from 1; zero, negative or past-the-end values select no filter here.
    if (q.filterIndex >= 1 && q.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[q.filterIndex - 1]);
}

int chosenFilter(const QFileDialog& dialog, const Prompt::FileQuestion& q)
{
    const QStringList filters = qtFilter(q.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // indexOf gives -1 for a filter not in the list, so the answer is then 0; the first filter
    // gives 1.
    return int(filters.indexOf(dialog.selectedNameFilter())) + 1;
}
} // namespace

Prompt& Prompt::instance()
{
    // Created on first use; install(nullptr) empties the slot, so the next call makes a new
    // RealPrompt.
    if (!slot())
        slot() = std::make_unique<RealPrompt>();
    return *slot();
}

void Prompt::install(std::unique_ptr<Prompt> prompt) { slot() = std::move(prompt); }

void Prompt::info(QWidget* parent, const QString& caption, const QString& text)
{
    message(parent, caption, text, QMessageBox::Ok, Icon::Information);
}

void Prompt::warning(QWidget* parent, const QString& caption, const QString& text)
{
    message(parent, caption, text, QMessageBox::Ok, Icon::Warning);
}

void Prompt::error(QWidget* parent, const QString& caption, const QString& text)
{
    message(parent, caption, text, QMessageBox::Ok, Icon::Critical);
}

bool Prompt::yesNo(QWidget* parent, const QString& caption, const QString& text, Icon icon)
{
    return message(parent, caption, text, QMessageBox::Yes | QMessageBox::No, icon) == QMessageBox::Yes;
}

Prompt::Button Prompt::yesNoCancel(QWidget* parent, const QString& caption, const QString& text, Icon icon)
{
    const Button b = message(parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, icon);
    // Any answer other than Yes or No, such as one from a replacement prompt, counts as Cancel.
    return b == QMessageBox::Yes || b == QMessageBox::No ? b : QMessageBox::Cancel;
}

Prompt::Button Prompt::yesNoReplaceAll(QWidget* parent, const QString& caption, const QString& text, Icon icon)
{
    // No is the default button, so Enter alone does not replace anything.
    const Button b = message(parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll, icon,
                             QMessageBox::No);
    // Any other answer, such as Cancel from a replacement prompt, becomes No.
    return b == QMessageBox::Yes || b == QMessageBox::YesToAll ? b : QMessageBox::No;
}

std::optional<QString> Prompt::openFile(QWidget* parent, const FileQuestion& q, int* filterIndex)
{
    // Asks for a single file through openFiles; the filter index is written only when a path was
    // chosen, so *filterIndex is left untouched on cancel.
    const auto a = openFiles(parent, q, false);
    if (!a || a->paths.isEmpty())
        return std::nullopt;
    if (filterIndex)
        *filterIndex = a->filterIndex;
    return a->path();
}

Prompt::Button RealPrompt::message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                                   Icon icon, Button defaultButton)
{
    QMessageBox box(toQt(icon), caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The only question with this button is the replace question.
    if (QAbstractButton* all = box.button(QMessageBox::YesToAll)) {
        all->setText(QStringLiteral("Zastąp wszystkie"));
        if (box.button(QMessageBox::No))
            box.setEscapeButton(QMessageBox::No);
    }
    // Wide enough for the window manager to show the whole caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(box, caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int r = box.exec();
    // exec returns the value of the standard button that was pressed, which the cast maps back to
    // Button.
    return static_cast<Button>(r);
}

std::optional<QString> RealPrompt::inputText(QWidget* parent, const QString& caption, const QString& label,
                                             const QString& value, bool password)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(value);
    dialog.setMinimumWidth(captionWidth(dialog, caption));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<Prompt::FileAnswer> RealPrompt::openFiles(QWidget* parent, const FileQuestion& q, bool multiple)
{
    QFileDialog dialog(parent, q.caption, startPath(q), qtFilter(q.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    selectFilter(dialog, q);
    // An accepted dialog with no selection counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileAnswer {dialog.selectedFiles(), chosenFilter(dialog, q)};
}

std::optional<Prompt::FileAnswer> RealPrompt::saveFile(QWidget* parent, const FileQuestion& q)
{
    QFileDialog dialog(parent, q.caption, startPath(q), qtFilter(q.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!q.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(q.defaultSuffix);
    selectFilter(dialog, q);
    // Selecting a filter puts its suffix in place of the name's ("*.*" makes
    // "a.txt" into "a.*"): the proposed name goes back as it was.
    if (!q.fileName.isEmpty())
        dialog.selectFile(q.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileAnswer {dialog.selectedFiles(), chosenFilter(dialog, q)};
}

std::optional<QString> RealPrompt::folder(QWidget* parent, const QString& caption, const QString& start)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, caption, start);
    // getExistingDirectory gives an empty string on cancel, which becomes std::nullopt here.
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QColor> RealPrompt::color(QWidget* parent, const QString& caption, const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parent, caption);
    // An invalid colour is how QColorDialog reports a cancel.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> RealPrompt::font(QWidget* parent, const QString& caption, const QFont& initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, caption);
    // The ok flag, not the font, tells a cancel from a choice.
    if (!ok)
        return std::nullopt;
    return f;
}

bool RealPrompt::printer(QWidget* parent, const QString& caption, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(caption);
    // The dialog writes the chosen settings into the given printer; only Accepted counts as a yes.
    return dialog.exec() == QDialog::Accepted;
}
