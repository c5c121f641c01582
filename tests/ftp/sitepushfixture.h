/*
 * Gives sitepush window tests a fresh program folder and registry path, fixed timeouts, and
 * helpers that store connections, open the window and answer its connections dialog. store writes
 * an entry through ConnectionBook, using a SecretBox on settings.keyPath, into the same book file
 * the window reads. connectTo stores, opens or refreshes the window, queues pick and then calls
 * showConnections, so the queued handler can answer the dialog that call opens. The other helpers
 * read state back from the window: log lines, the enabled state of the SpeedButton14 action, and
 * the rows of the ftp_list tree.
 */
#pragma once

#include "ftp/common/connectionbook.h"
#include "ftp/sitepush/connectionsdialog.h"
#include "ftp/sitepush/markuplogview.h"
#include "ftp/sitepush/sitepushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/core/secretbox.h"
#include "platform/ui/modal.h"
#include "tests/ftp/windowclick.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

// sitepush's window on a fresh program folder and registry, with a way to
// store connections and pick one in the book.
class Sitepush : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an empty program folder, so no book file or key is left over from
        // an earlier test.
        Kit::freshProgramDir();
        settings.registryPath = Kit::registryPath();
        settings.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
        settings.timeouts.connectMs = 5000;
        settings.timeouts.replyMs = 10000;
        settings.timeouts.abortMs = 2000;
    }
    // store writes to this same path and the window reads it, so the two must agree.
    QString bookPath() const { return DataPaths::under(QStringLiteral("dane\\ftp_config.ini")); }
    // Stores a connection before the window opens (its book lists at creation).
    void store(const QString& name, const QString& host, int port, const QString& user, const QString& password,
               const QString& dir, bool passive = true)
    {
        SecretBox secrets(QStringLiteral("sitepush"), settings.keyPath);
        ConnectionBook book(bookPath(), secrets);
        ConnectionEntry e {name, host, port, user, password, dir, passive, {}};
        // The port as text is passed as save's second argument; on failure ASSERT_TRUE returns
        // only from this helper, not from the calling test.
        ASSERT_TRUE(book.save(e, QString::number(port)));
    }
    SitepushWindow& open()
    {
        // Any earlier window is replaced; the fixture owns it, so it lives until teardown or the
        // next open.
        window = std::make_unique<SitepushWindow>(settings);
        window->show();
        return *window;
    }
    // The connection book's answer: pick this entry and connect.
    static void pick(const QString& name)
    {
        // Queued ahead of time under the dialog's tag; the call that opens the connections dialog
        // must come after this.
        Modal::queue(QStringLiteral("connections"), [name](QDialog* d) {
            auto* list = d->findChild<QListWidget*>(QStringLiteral("JvListBox1"));
            const auto found = list->findItems(name, Qt::MatchExactly);
            // A missing or duplicated name fails here, and the name is appended to the failure
            // message.
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            WindowClick::row(list, found.first());
            ASSERT_TRUE(found.first()->isSelected()) << name.toStdString();
            // SpeedButton4 is clicked only after the press has been confirmed to select the row.
            d->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
        });
    }
    static void cancelBook()
    {
        Modal::queue(QStringLiteral("connections"),
                     [](QDialog* d) { d->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click(); });
    }
    QStringList logLines() const { return window->logView()->lines(); }
    bool connectedState() const
    {
        return window->findChild<QAction*>(QStringLiteral("SpeedButton14"))->isEnabled();
    }
    QTreeWidget* remoteList() const { return window->findChild<QTreeWidget*>(QStringLiteral("ftp_list")); }

    // Connects to this port as joe/secret (the scripted server) or the real server's user.
    void connectTo(int port, const QString& user = QStringLiteral("joe"), const QString& password = QStringLiteral("secret"),
                   const QString& dir = {}, bool passive = true)
    {
        store(QStringLiteral("test"), QStringLiteral("127.0.0.1"), port, user, password, dir, passive);
        // An open window listed its book at creation, so fillList re-reads it to show the entry
        // just stored.
        if (!window)
            open();
        else
            window->connectionsDialog()->fillList();
        pick(QStringLiteral("test"));
        window->showConnections();
        // The picked entry must have left the session connected once showConnections returns.
        ASSERT_TRUE(window->session().connected());
    }
    // Selects the remote row with this caption by a press on it; false when there is none.
    bool selectRemote(const QString& caption)
    {
        const auto found = remoteList()->findItems(caption, Qt::MatchExactly);
        // No match or several matches both give false, and nothing is pressed.
        if (found.size() != 1)
            return false;
        WindowClick::row(remoteList(), found.first());
        // True only if the press actually left the row selected.
        return found.first()->isSelected();
    }
    QStringList remoteCaptions() const
    {
        QStringList out;
        // Only top-level rows, column 0, in tree order.
        for (int i = 0; i < remoteList()->topLevelItemCount(); ++i)
            out << remoteList()->topLevelItem(i)->text(0);
        return out;
    }
    QStringList redLines() const
    {
        QStringList out;
        for (const QString& l : logLines())
            if (l.startsWith(QStringLiteral("<c:red>")))
                out << l;
        return out;
    }

    SitepushSettings settings;
    std::unique_ptr<SitepushWindow> window;
};
