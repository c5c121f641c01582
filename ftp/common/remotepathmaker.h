#pragma once

#include <QSet>
#include <QString>

class FtpSession;

// Enters an absolute remote folder during one folder transfer, making the
// folders that are missing: from the deepest folder already entered on the
// way (or "/"), for each further component CWD, or MKD and CWD when the
// server refuses it. A file is stored only after its folder was entered this
// way, so a refused folder never sends its files elsewhere.
class RemotePathMaker {
public:
    explicit RemotePathMaker(FtpSession& session);

    // True when the server's current folder is now the given one ("/a/b").
    bool enter(const QString& absolutePath);
    // The folder entered last; empty when the last enter failed.
    const QString& current() const { return m_current; }
    // Forget where the server is (after commands that moved it).
    void reset();
    // The reply of the step that failed.
    const QString& lastError() const { return m_error; }
    // The folder was entered during this transfer (it exists).
    bool entered(const QString& absolutePath) const;
    // The folder was made by this transfer, so it held nothing when made.
    bool made(const QString& absolutePath) const;

private:
    bool step(const QString& component, bool parentMade);

    FtpSession& m_session;
    QString m_current;
    QString m_error;
    QSet<QString> m_entered;
    QSet<QString> m_made;
};
