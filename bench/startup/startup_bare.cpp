// The start-up benchmark's peer: a bare QScintilla window with the lexer
// kestrune's editor uses, and nothing else.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(708, 590);
    auto* editor = new QsciScintilla(&window);
    editor->setUtf8(true);
    editor->setLexer(new QsciLexerHTML(editor));
    window.setCentralWidget(editor);
    window.show();
    return app.exec();
}
