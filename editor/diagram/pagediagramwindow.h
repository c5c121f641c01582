#pragma once

#include "editor/diagram/diagrammodel.h"

#include <QStringList>
#include <QWidget>

class EditorServices;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QProgressBar;

// MainDlg: one local page drawn as a small graph, the page with the page
// seen before it and a column of its link targets and images. A double
// click on a local link draws that page; the back shape returns.
class PageDiagramWindow : public QWidget {
    Q_OBJECT
public:
    explicit PageDiagramWindow(EditorServices& services, QWidget* parent = nullptr);

    // The main window's entry: the document's path shown, the history
    // emptied and the page drawn.
    void showDocument(const QString& path);
    // GetHttpDocument: draws the page at the path, or says why not.
    void load(const QString& path);
    // FollowLink: the page drawn is remembered and the target drawn.
    void followLink(const QString& target);
    // GoBack: the page remembered last is drawn again.
    void goBack();

    // The page drawn or asked for last, and the pages before it.
    QString currentDocument() const { return m_current; }
    const QStringList& history() const { return m_history; }
    // What the drawing shows.
    const DiagramLayout& drawn() const { return m_drawn; }
    QGraphicsScene* scene() const { return m_scene; }
    QGraphicsView* view() const { return m_view; }

private:
    // ShowDocument: the page's text scanned and drawn; a text the scanner
    // rejects leaves the drawing as it was.
    void draw(const QString& text);
    void render(const DiagramLayout& layout);

    EditorServices& m_services;
    QString m_current;
    QStringList m_history;
    DiagramLayout m_drawn;
    QLabel* m_shown;
    QGraphicsView* m_view;
    QGraphicsScene* m_scene;
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_title;
};
