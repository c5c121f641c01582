#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// Every question the programs ask goes through Prompt::instance(): message
// boxes, input boxes and the common dialogs. The real one shows Qt dialogs
// with Polish buttons; tests install a ScriptedPrompt.
class Prompt {
public:
    enum class Icon { None,
                      Information,
                      Warning,
                      Critical,
                      Question };
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    struct FileQuestion {
        QString caption;
        QString folder; // start folder
        QString fileName; // proposed name
        QString filter; // "Opis (*.htm *.html);;Wszystkie (*.*)"
        int filterIndex = 1; // 1-based, as the documents count
        QString defaultSuffix;
    };
    struct FileAnswer {
        QStringList paths;
        int filterIndex = 1;
        QString path() const { return paths.value(0); }
    };

    virtual ~Prompt() = default;

    static Prompt& instance();
    // Replaces the prompt (tests); nullptr puts the real one back.
    static void install(std::unique_ptr<Prompt> prompt);

    virtual Button message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                           Icon icon, Button defaultButton = QMessageBox::NoButton)
        = 0;
    // std::nullopt for Cancel, distinct from an empty text.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& label,
                                             const QString& value = {}, bool password = false)
        = 0;
    virtual std::optional<FileAnswer> openFiles(QWidget* parent, const FileQuestion& q, bool multiple) = 0;
    virtual std::optional<FileAnswer> saveFile(QWidget* parent, const FileQuestion& q) = 0;
    virtual std::optional<QString> folder(QWidget* parent, const QString& caption, const QString& start) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QString& caption, const QColor& initial) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QString& caption, const QFont& initial) = 0;
    // Printer set-up on the given printer; false when cancelled.
    virtual bool printer(QWidget* parent, const QString& caption, QPrinter* printer) = 0;

    // Conveniences over message().
    void info(QWidget* parent, const QString& caption, const QString& text);
    void warning(QWidget* parent, const QString& caption, const QString& text);
    void error(QWidget* parent, const QString& caption, const QString& text);
    bool yesNo(QWidget* parent, const QString& caption, const QString& text, Icon icon = Icon::Question);
    // Yes, No or Cancel.
    Button yesNoCancel(QWidget* parent, const QString& caption, const QString& text, Icon icon = Icon::Question);
    // "Tak", "Nie" or "Zastąp wszystkie" (YesToAll); Esc and closing the box answer No.
    Button yesNoReplaceAll(QWidget* parent, const QString& caption, const QString& text, Icon icon = Icon::Question);
    std::optional<QString> openFile(QWidget* parent, const FileQuestion& q, int* filterIndex = nullptr);
};

// Shows the real Qt dialogs.
class RealPrompt : public Prompt {
public:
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
};
