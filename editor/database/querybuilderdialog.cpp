/*
 * Builds the SQL scratch-pad dialog: an editor with SQL highlighting above two groups of buttons
 * built from the two tables below, each button inserting its text at the editor's caret. The Ok
 * button and Enter both go through acceptAndInsert, which hands any non-empty text to the document
 * through EditorServices and closes the dialog as accepted. Cancel rejects the dialog without
 * inserting anything.
 */
#include "editor/database/querybuilderdialog.h"

#include "editor/database/dialogeditors.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/ui/cancelbutton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One button: its object name, its caption with an & accelerator, its tooltip (empty for none) and
// the text it inserts, all read as UTF-8.
struct KeywordButton {
    const char* name;
    const char* caption;
    const char* hint;
    const char* text;
};

// Each keyword text ends in a space, so clicks in a row leave the words apart.
const KeywordButton kKeywords[] = {
    {"Button1", "&INSERT", "Dodaje rekord do bazy danych", "INSERT "},
    {"Button2", "&SELECT", "Wybiera z bazy dane rekordy", "SELECT "},
    {"Button3", "&WHERE", "Gdzie: warunek rekordu", "WHERE "},
    {"Button4", "&FROM", "Z: np. z której tabeli", "FROM "},
    {"Button5", "&CREATE", "Stwórz: np. nową tabelę", "CREATE "},
    {"Button6", "&*", "* - wszystko", "* "},
    {"Button7", "&UPDATE", "Odświeża zawartość rekordu", "UPDATE "},
    {"Button8", "&DISTINCT", "Rekordy się nie powtórzą", "DISTINCT "},
    {"Button9", "&LIKE", "Wartość podobna do", "LIKE "},
    {"Button10", "&ORDER BY", "Porządkuj wg rekordu", "ORDER BY "},
    {"Button11", "&AND", "Także jest np równe", "AND "},
    {"Button12", "O&R", "Lub - warunek logiczny", "OR "},
    {"Button13", "D&ELETE", "Usuwa z bazy dany rekord", "DELETE "},
    {"Button14", "&=", "", "= "},
    {"Button15", "&<", "", "< "},
    {"Button16", "&>", "", "> "},
};

// Each skeleton is a whole statement with no trailing space and no tooltip.
const KeywordButton kSkeletons[] = {
    {"Button17", "Dodanie rekordu", "", "INSERT INTO nazwa_tabeli VALUES(pole1,pole2,...)"},
    {"Button18", "Usunięcie rekordu", "", "DELETE FROM nazwa_tabeli WHERE nazwa_pola =  co"},
    {"Button19", "Zmiana rekordu", "", "UPDATE nazwa_tabeli SET nazwa_pola = co WHERE nazwa_pola=co"},
    {"Button20", "Wybranie rekordu z bazy", "", "SELECT * FROM nazwa_tabeli WHERE nazwa_pola = co"},
};

} // namespace

QueryBuilderDialog::QueryBuilderDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("query"));
    setWindowTitle(QStringLiteral("Budowniczy kwerend SQL:"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Zapytanie:"), this);
    layout->addWidget(label);
    m_editor = new DocumentEditor(this);
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->hideGutter();
    m_editor->setMinimumHeight(90);
    editorHighlighters(m_services, this)->apply(m_editor, HighlighterKind::Sql);
    layout->addWidget(m_editor, 1);

    // Buttons fill rows of perRow from left to right: at 8 a row, the 16 keywords take two rows;
    // at 4, the four skeletons take one.
    auto addGroup = [&](const QString& title, const auto& buttons, int perRow) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        int i = 0;
        for (const KeywordButton& b : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(b.caption), group);
            button->setObjectName(QString::fromLatin1(b.name));
            button->setToolTip(QString::fromUtf8(b.hint));
            // With auto-default off, no focused button becomes the default that Enter would press,
            // so Enter is left to the key handler installed below.
            button->setAutoDefault(false);
            // Each lambda keeps its own copy of the text it inserts.
            const QString text = QString::fromUtf8(b.text);
            connect(button, &QPushButton::clicked, this, [this, text] { insertAtCaret(text); });
            grid->addWidget(button, i / perRow, i % perRow);
            ++i;
        }
        layout->addWidget(group);
    };
    addGroup(QStringLiteral(" Elementy zapytań: "), kKeywords, 8);
    addGroup(QStringLiteral(" Schematy: "), kSkeletons, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    auto* cancel = new QPushButton(Glyphs::dialogButton(2), QStringLiteral("&Anuluj"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton2"));
    // These lose auto-default as well, so Enter is never taken by whichever of them has focus.
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QueryBuilderDialog::acceptAndInsert);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton::install(cancel);
    DialogKeys::install(this, DialogKeys::Enter::Accept, [this] { acceptAndInsert(); });
    resize(640, 360);
}

void QueryBuilderDialog::insertAtCaret(const QString& text)
{
    m_editor->replaceSelection(text);
    // A click moves focus to the button, so focus is handed back for typing to go on in the
    // editor.
    m_editor->setFocus();
}

void QueryBuilderDialog::acceptAndInsert()
{
    const QString text = m_editor->text();
    // The caret mark keeps a "|" of the query from being taken for one.
    if (!text.isEmpty())
        m_services.InsertText(text + QChar(0xE000));
    accept();
}
