#pragma once

#include <QString>

class FtpSession;

// Enters an absolute remote folder during one folder transfer, making the
// folders that are missing: CWD "/", then for each component CWD, or MKD and
// CWD when the server refuses it. A file is stored only after its folder was
// entered this way, so a refused folder never sends its files elsewhere.
class RemotePathMaker {
public:
    explicit RemotePathMaker(FtpSession& session);

    // True when the server's current folder is now the given one ("/a/b").
    bool enter(const QString& absolutePath);
    // The folder entered last; empty when the last enter failed.
    const QString& current() const { return m_current; }
    // Forget where the server is (after commands that moved it).
    void reset() { m_current.clear(); }
    // The reply of the step that failed.
    const QString& lastError() const { return m_error; }

private:
    bool step(const QString& component);

    FtpSession& m_session;
    QString m_current;
    QString m_error;
};
