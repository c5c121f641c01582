#pragma once

#include <QFrame>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class DocumentEditor;
class EditorServices;
class QLabel;

// The typing aids of the document editors: closing of tags, quotes and
// brackets, the attribute completion pop-up (prop_propos) and the PHP
// signature hint (php_hint), as the program settings switch them.
class TypingAids : public QObject {
    Q_OBJECT
public:
    // `phpFunctions` gives the lines of the PHP function library.
    TypingAids(EditorServices& services, std::function<const QStringList&()> phpFunctions);
    ~TypingAids() override;

    // Every document editor is attached when made and released when it goes.
    void attach(DocumentEditor* editor);
    void release(DocumentEditor* editor);

    // The hint panel; whoever shows the aids places it (hidden at first).
    QFrame* hintPanel() const { return m_hint.data(); }
    QString PhpHintWord;

    // Ctrl+Space: the pop-up opens while it is attached to the editor and
    // has rows (prop_proposExecute).
    void openCompletion(DocumentEditor* editor);
    // The editor the pop-up is attached to (nullptr: detached).
    DocumentEditor* completionEditor() const;
    const QStringList& completionItems() const { return m_items; }

    // "Manual &PHP": the manual page of the word at the caret.
    void openManualForWordAtCaret();
    // "Otwórz manual": the page of the function the hint shows.
    void openHintedManualPage();

private:
    void EditorKeyPress(DocumentEditor* editor, QChar c);
    void EditorClick(DocumentEditor* editor);
    void completionChosen(int row);
    void showHint(DocumentEditor* editor, const QString& signature, const QString& word);
    void hideHint(DocumentEditor* editor);
    // The pages take the panel's room, or get it back, in one pass.
    void layOutSoon();
    void layOutNow();

    EditorServices& m_services;
    std::function<const QStringList&()> m_phpFunctions;
    QPointer<QFrame> m_hint;
    QLabel* m_hintText = nullptr;
    bool m_layoutQueued = false;
    QPointer<DocumentEditor> m_attached;
    QStringList m_items;
    QStringList m_inserts;
    QHash<DocumentEditor*, QList<QMetaObject::Connection>> m_connections;
};
