#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the form editor, the TEXTAREA and SELECT dialogs and the
// lists dialog, built from plain structs of their fields. Texts that leave
// the caret inside them carry MarkupText::Caret; texts with no caret place
// carry it at their end, so a "|" typed or selected is inserted as it stands.
namespace FormsMarkup {

// The catalogue of the form editor, in its order; the kind is the entry's
// position.
enum class InputKind { Text,
                       Password,
                       Hidden,
                       CheckBox,
                       Radio,
                       File,
                       Button,
                       Reset,
                       Submit,
                       Image };
inline constexpr int kInputKinds = 10;
QString catalogueText(InputKind kind);

// One control being described on the "&Obiekty" page.
struct InputFields {
    QString name;
    QString value; // SRC for an image
    int size = 0;
    int maxLength = 0;
    QString align; // "" when none is chosen: written empty
    bool readOnly = false;
    bool disabled = false;
    bool checked = false;
    bool tab = false;
    int tabIndex = 0;
    bool hotKey = false;
    QString accessKey;
    QString style;
};
// The INPUT tag "&Dodaj" appends: the kind's attributes only, in its order.
QString input(InputKind kind, const InputFields& fields);

// Which fields the kind shows; hidden ones keep their text but never reach
// the tag.
struct InputVisibility {
    bool align = true;
    bool size = true;
    bool maxLength = true;
    bool common = true; // alignment list, style, "&Nieaktywny", "&Tab:", "&HotKey"
    bool readOnly = true;
    bool checked = false;
    QString valueCaption;
};
InputVisibility visibility(InputKind kind);

// "A" to "Z" without Q and V.
QStringList accessKeys();

struct FormFields {
    QString action = QStringLiteral("http://");
    QString method;
    QString target;
    QString enctype;
    QString acceptCharset;
    QString accept;
    QString style;
    QString extra;
    QString list; // the text of "&Dodane elementy::"
    QString selection;
};
// The lines of the list as the FORM takes them: split at line breaks, a
// final line break adding no empty line.
QStringList listLines(const QString& list);
QString form(const FormFields& fields);

struct TextareaFields {
    QString name;
    int cols = 0;
    int rows = 0;
    bool readOnly = false;
    QString style;
    QString extra;
    QString text; // the memo, line breaks as typed
};
QString textarea(const TextareaFields& fields);

struct SelectOption {
    QString text;
    QString value;
};
struct SelectFields {
    QString name;
    int size = 0;
    bool multiple = false;
    bool tab = false;
    int tabIndex = 0;
    QString style;
    QString extra;
    QList<SelectOption> options;
    QString selection;
};
QString select(const SelectFields& fields);

// "Lista numerowana <OL>" is position 0; any other position (also none, -1) is UL.
struct ListFields {
    int kind = -1;
    int type = -1; // position in the type list; -1: none chosen
    int start = 0;
    bool compact = false;
    QString style;
    QString extra;
    QStringList items;
};
QStringList typeNames(bool ordered); // what the "&Typ:" list shows
QString typeValue(bool ordered, int position); // "" beyond the kind's entries
QString list(const ListFields& fields);

struct Definition {
    QString term;
    QString definition;
};
struct DefinitionFields {
    QString style;
    QString extra;
    QList<Definition> rows;
};
QString definitionList(const DefinitionFields& fields);

// The items in the list box's alphabetical order: Polish, ignoring case.
QStringList sorted(QStringList items);

} // namespace FormsMarkup
