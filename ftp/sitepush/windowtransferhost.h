/*
 * Adapts a SitepushWindow to TransferHost by holding a reference to it, and each override forwards
 * to the window.
 */
#pragma once

#include "ftp/sitepush/transferhost.h"

class SitepushWindow;

// The main window serving its transfers and its queue.
class WindowTransferHost : public TransferHost {
public:
    explicit WindowTransferHost(SitepushWindow& window)
        : m_window(window)
    {
    }

    void addLog(const QString& markup) override;
    ProgressDialog& progress() override;
    void showProgress(const QString& markupLine, qint64 fileSize) override;
    void closeProgress() override;
    void refreshRemoteList() override;
    void changeFolderPath(const QString& path) override;
    void openLocalPath(const QString& path) override;
    QWidget* dialogParent() override;

private:
    // Held by reference and not owned, so the window must outlive this host.
    SitepushWindow& m_window;
};
