#pragma once

#include <QString>

// The texts of the script dialogs (SCRIPT, window.open, the JavaScript
// dialog functions) and of the media dialogs (BGSOUND, Flash, HR), built
// from plain structs of their fields. Texts that go through InsertText end
// with MarkupText::Caret: the caret goes after them and a "|" in them stays.
namespace ScriptsMarkup {

struct ScriptFields {
    QString language = QStringLiteral("JavaScript");
    QString type = QStringLiteral("text/javascript");
    QString source;
    QString extra;
    QString comment; // the memo, line breaks as typed
};
QString script(const ScriptFields& fields);

// The window features in the order they are written.
inline constexpr int kFeatures = 8;
QString featureName(int index);

struct WindowOpenFields {
    QString address = QStringLiteral("Wpisz ...");
    QString name;
    bool features[kFeatures] = {};
    int width = 0;
    int height = 0;
};
// The call as typed: the author's fields may be expressions, so nothing is escaped.
QString windowOpen(const WindowOpenFields& fields);

enum class DialogKind { Confirm,
                        Alert,
                        Prompt };
QString dialogCall(DialogKind kind, const QString& message, const QString& defaultValue);

struct SoundFields {
    QString file;
    bool endless = false;
    int loops = 0;
};
QString bgsound(const SoundFields& fields);

// Where a browser without the plug-in fetches it from: fixed texts, over https.
extern const char* const kFlashCodebase;
extern const char* const kFlashPluginsPage;

struct FlashFields {
    QString movie;
    QString quality; // "" when none is chosen
    bool play = false;
    bool loop = false;
};
QString flash(const FlashFields& fields);

struct RuleFields {
    QString align; // "" when none is chosen
    int size = 1;
    int width = 100;
    bool percent = true;
    bool shaded = false; // "Cień &3D linii"
    QString style;
    QString extra;
};
QString rule(const RuleFields& fields);

} // namespace ScriptsMarkup
