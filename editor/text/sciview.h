#pragma once

#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QPointer>

class DocumentEditor;

// The Scintilla view inside DocumentEditor: keys and mouse pass through here first.
class SciView : public QsciScintilla {
    Q_OBJECT
public:
    explicit SciView(DocumentEditor* owner);

    bool columnMode = false;
    QPointer<QMenu> contextMenu;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The viewport's resizes (QAbstractScrollArea hands them here).
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void handleKey(QKeyEvent* e);

    DocumentEditor* m_owner;
};
