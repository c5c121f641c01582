/*
 * Helpers that build the parts the generator dialogs share: small HTML editors, one edit menu
 * serving several editors, the header/footer/record editor stack and the OK, Cancel and Help
 * button row. addRecordEditors combines editorHighlighters, makeDialogEditor and shareEditMenu, so
 * all three record boxes use one highlighter set and one menu.
 */
#include "editor/database/dialogeditors.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/core/textfile.h"
#include "platform/ui/cancelbutton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

Highlighters* editorHighlighters(EditorServices& services, QObject* owner)
{
    // Otherwise falls back to a new set parented to owner, which Qt deletes along with owner.
    if (Highlighters* h = services.highlighters())
        return h;
    return new Highlighters(owner);
}

DocumentEditor* makeDialogEditor(QWidget* parent, const QString& objectName, const QString& text,
                                 Highlighters* highlighters)
{
    auto* editor = new DocumentEditor(parent);
    highlighters->apply(editor, HighlighterKind::Html);
    editor->setObjectName(objectName);
    editor->hideGutter();
    editor->loadText(text);
    editor->setMinimumHeight(48);
    return editor;
}

void shareEditMenu(QWidget* owner, const QList<DocumentEditor*>& editors)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("editMenu"));
    // The editor whose menu is open.
    auto current = std::make_shared<QPointer<DocumentEditor>>();
    // add is only called inside this function, so its reference captures stay valid; each action's
    // slot copies current and fn so it keeps working after the function returns.
    auto add = [&](const QString& caption, const QKeySequence& key, std::function<void(DocumentEditor*)> fn) {
        QAction* a = menu->addAction(caption);
        a->setShortcut(key);
        // The connection is tied to owner and ends when owner is destroyed; with no editor chosen,
        // the action does nothing.
        QObject::connect(a, &QAction::triggered, owner, [current, fn] {
            if (*current)
                fn(*current);
        });
    };
    add(QStringLiteral("&Kopiuj"), QKeySequence(QStringLiteral("Ctrl+C")), [](DocumentEditor* e) { e->copy(); });
    add(QStringLiteral("&Wytnij"), QKeySequence(QStringLiteral("Ctrl+X")), [](DocumentEditor* e) { e->cut(); });
    add(QStringLiteral("&Wklej"), QKeySequence(QStringLiteral("Ctrl+V")), [](DocumentEditor* e) { e->paste(); });
    add(QStringLiteral("&Usuń"), QKeySequence(Qt::Key_Delete), [](DocumentEditor* e) { e->deleteSelection(); });
    add(QStringLiteral("Zaznacz wszystk&o"), QKeySequence(QStringLiteral("Ctrl+A")),
        [](DocumentEditor* e) { e->selectAll(); });
    add(QStringLiteral("&Cofnij"), QKeySequence(QStringLiteral("Ctrl+Z")), [](DocumentEditor* e) { e->undo(); });
    // Before each showing, the editor that holds focus, directly or through a child, becomes
    // current. When several match, the last in the list wins, and when none match every action
    // does nothing. The QPointer turns to null if that editor is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, owner, [current, editors] {
        *current = nullptr;
        for (DocumentEditor* e : editors)
            if (e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()))
                *current = e;
    });
    // Every editor gets the same menu object, so the target editor has to be chosen at show time
    // rather than when the menu is built.
    for (DocumentEditor* e : editors)
        e->setContextMenu(menu);
}

// Splits the text into lines and rejoins them with CR LF, giving uniform line ends whatever mix
// the editor held.
QString editorLinesCrLf(const DocumentEditor* editor) { return TextFile::joinCrLf(TextFile::splitLines(editor->text())); }

QPushButton* addOkCancelHelp(QDialog* dialog, QBoxLayout* layout, EditorServices& services, const QString& helpPage)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Ok"), dialog);
    ok->setObjectName(QStringLiteral("SpeedButton2"));
    auto* cancel = new QPushButton(Glyphs::dialogButton(2), QStringLiteral("&Anuluj"), dialog);
    cancel->setObjectName(QStringLiteral("SpeedButton3"));
    auto* help = new QPushButton(Glyphs::dialogButton(4), QStringLiteral("Pomo&c"), dialog);
    help->setObjectName(QStringLiteral("SpeedButton4"));
    for (QPushButton* b : {ok, cancel, help}) {
        // Auto-default is off on all three buttons, so no button claims Enter just by taking
        // focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    CancelButton::install(cancel);
    // services is captured by reference, so it must outlive the help button.
    QObject::connect(help, &QPushButton::clicked, dialog, [&services, helpPage] { services.ShowHelp(helpPage); });
    return ok;
}

RecordEditors addRecordEditors(QDialog* dialog, QBoxLayout* layout, EditorServices& services,
                               const QString& patternCaption, const QString& patternText)
{
    Highlighters* highlighters = editorHighlighters(services, dialog);
    // Each box gets stretch 1, so spare height is split evenly among the three; each caption's
    // mnemonic moves focus to its box.
    auto add = [&](const QString& caption, const QString& name, const QString& text) {
        auto* label = new QLabel(caption, dialog);
        DocumentEditor* e = makeDialogEditor(dialog, name, text, highlighters);
        label->setBuddy(e);
        layout->addWidget(label);
        layout->addWidget(e, 1);
        return e;
    };
    RecordEditors editors;
    editors.header = add(QStringLiteral("&Nagłówek:"), QStringLiteral("SynEdit1"), QStringLiteral("<TABLE>"));
    editors.footer = add(QStringLiteral("&Stopka:"), QStringLiteral("SynEdit2"), QStringLiteral("</TABLE>"));
    editors.pattern = add(patternCaption, QStringLiteral("SynEdit3"), patternText);
    shareEditMenu(dialog, {editors.header, editors.footer, editors.pattern});
    return editors;
}
