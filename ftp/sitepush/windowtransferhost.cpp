/*
 * Forwards each TransferHost call unchanged to the SitepushWindow it holds. Transfers and the
 * queue reach the window's log, progress dialog, remote list and local panel only through this
 * interface.
 */
#include "ftp/sitepush/windowtransferhost.h"

#include "ftp/sitepush/sitepushwindow.h"

void WindowTransferHost::addLog(const QString& markup) { m_window.addLog(markup); }

// Dereferences the window's progressDialog() pointer, so that pointer must not be null whenever
// this is called.
ProgressDialog& WindowTransferHost::progress() { return *m_window.progressDialog(); }

void WindowTransferHost::showProgress(const QString& markupLine, qint64 fileSize) { m_window.showProgress(markupLine, fileSize); }

void WindowTransferHost::closeProgress() { m_window.closeProgress(); }

void WindowTransferHost::refreshRemoteList() { m_window.refreshRemoteList(); }

void WindowTransferHost::changeFolderPath(const QString& path) { m_window.changeFolderPath(path); }

void WindowTransferHost::openLocalPath(const QString& path) { m_window.openLocalPath(path); }

// The window itself is the parent for questions and file dialogs.
QWidget* WindowTransferHost::dialogParent() { return &m_window; }
