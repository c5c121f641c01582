#pragma once

#include "editor/site/linkcheck.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class EditorServices;
class QLabel;
class QToolButton;
class QTreeWidget;

// Tverify: lists the current document's links and checks them as files
// beside the document or over HTTP. It floats on top or is docked under the
// editor; a close while a request is under way is refused.
class LinkCheckerWindow : public QWidget {
    Q_OBJECT
public:
    explicit LinkCheckerWindow(EditorServices& services, QWidget* parent = nullptr);
    ~LinkCheckerWindow() override;

    // SpeedButton4: the main window docks the window or, when docked, the
    // window closes.
    std::function<void()> dockRequested;

    // SpeedButton2: the rows of the current document; refused during a run.
    void parse();
    // SpeedButton1: the local check.
    void checkLocally();
    // SpeedButton3: after the question, the remote check.
    void checkRemotely();

    const QList<LinkRow>& rows() const { return m_rows; }
    RemoteLinkCheck& remote() { return m_remote; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showRow(int row);
    void showAll();
    void selectInDocument();
    void setRunning(bool running);

    EditorServices& m_services;
    QList<LinkRow> m_rows;
    RemoteLinkCheck m_remote;
    QTreeWidget* m_list;
    QIcon m_foundIcon;
    QIcon m_missingIcon;
    QList<QToolButton*> m_actions;
};
