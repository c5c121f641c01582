/*
 * Sets up the main window with the typing aids installed, a help window that records each page it
 * is asked to load, and one new focused document. Tests change settings(), type through type(),
 * and check the result with textWithCaret().
 */
#pragma once

#include "editor/text/documenteditor.h"
#include "editor/typing/typingbridge.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QKeyEvent>

// The program's main window with the typing aids, a help window that
// records the pages asked for, and one new document.
struct TypingWindow {
    struct RecordingHelp : InertHelpWindow {
        QStringList* pages;
        explicit RecordingHelp(QStringList* p)
            : pages(p)
        {
        }
        void load(const QString& page) override { *pages << page; }
    };

    // Declared before window, so it outlives the window and the help window that writes into it.
    QStringList helpPages;
    std::unique_ptr<MainWindow> window;

    explicit TypingWindow(const std::function<void(EntryPoints&)>& more = {})
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        // The help window is built with a pointer to helpPages, so every load() call lands there.
        o.entryPoints.help = [this](MainWindow&) { return std::make_unique<RecordingHelp>(&helpPages); };
        InstallTypingAids(o.entryPoints);
        if (more)
            more(o.entryPoints);
        window = std::make_unique<MainWindow>(std::move(o));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->services().newDocument();
        editor()->setFocus();
    }
    DocumentEditor* editor() { return window->CurrentEditor(); }
    ProgramSettings& settings() { return window->settings(); }

    // Each character as the keyboard gives it.
    void type(const QString& text)
    {
        for (QChar c : text) {
            // Key code 0 with the character as text, so the editor takes it as typed text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor()->focusProxy(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor()->focusProxy(), &release);
        }
    }
    // The text with "|" where the caret is.
    QString textWithCaret()
    {
        QString t = editor()->text();
        // caretOffset counts into text(), so "|" lands exactly at the caret.
        return t.insert(editor()->caretOffset(), u'|');
    }
};
