#include "editor/database/dialogeditors.h"

#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/core/textfile.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

Highlighters* editorHighlighters(EditorServices& services, QObject* owner)
{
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
    editor->setLineNumbersVisible(false);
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
    auto add = [&](const QString& caption, const QKeySequence& key, std::function<void(DocumentEditor*)> fn) {
        QAction* a = menu->addAction(caption);
        a->setShortcut(key);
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
    QObject::connect(menu, &QMenu::aboutToShow, owner, [current, editors] {
        *current = nullptr;
        for (DocumentEditor* e : editors)
            if (e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()))
                *current = e;
    });
    for (DocumentEditor* e : editors)
        e->setContextMenu(menu);
}

QString editorLinesCrLf(const DocumentEditor* editor) { return TextFile::joinCrLf(TextFile::splitLines(editor->text())); }
