#pragma once

#include <QString>

class ProgressDialog;
class QWidget;

// What the transfers and the queue need of the main window: its log, its
// progress window, its remote list and its local panel.
class TransferHost {
public:
    virtual ~TransferHost() = default;
    // One line of the log, in log markup.
    virtual void addLog(const QString& markup) = 0;
    // The progress window with its line and file bar; the main window stays
    // disabled until closeProgress().
    virtual ProgressDialog& progress() = 0;
    virtual void showProgress(const QString& markupLine, qint64 fileSize) = 0;
    virtual void closeProgress() = 0;
    // The remote list read again from the server's current folder.
    virtual void refreshRemoteList() = 0;
    // Into a remote folder, component by component, with its log line.
    virtual void changeFolderPath(const QString& path) = 0;
    // The local panel shows this folder.
    virtual void openLocalPath(const QString& path) = 0;
    // The parent of questions and file dialogs.
    virtual QWidget* dialogParent() = 0;
};
