#include "ftp/common/remotepathmaker.h"

#include "ftp/common/ftpsession.h"

namespace {
QString normalised(const QString& path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return QLatin1Char('/') + parts.join(u'/');
}

QString joined(const QString& parent, const QString& component)
{
    return parent == QLatin1String("/") ? parent + component : parent + u'/' + component;
}
} // namespace

RemotePathMaker::RemotePathMaker(FtpSession& session)
    : m_session(session)
{
}

void RemotePathMaker::reset()
{
    m_current.clear();
}

bool RemotePathMaker::entered(const QString& absolutePath) const
{
    return m_entered.contains(normalised(absolutePath));
}

bool RemotePathMaker::made(const QString& absolutePath) const
{
    return m_made.contains(normalised(absolutePath));
}

// True when the step made the folder.
bool RemotePathMaker::step(const QString& component, bool parentMade)
{
    // Inside a folder made moments ago nothing can be there yet: no CWD bound to fail.
    if (!parentMade) {
        try {
            m_session.cwd(component);
            return false;
        } catch (const FtpReplyError&) {
            // Not there yet (or not enterable): make it and try once more.
        }
    }
    bool made = true;
    try {
        m_session.mkd(component);
    } catch (const FtpReplyError&) {
        // Made meanwhile or refused; the CWD below tells.
        made = false;
    }
    m_session.cwd(component);
    return made;
}

bool RemotePathMaker::enter(const QString& absolutePath)
{
    const QString target = normalised(absolutePath);
    if (!m_current.isEmpty() && target == m_current)
        return true;
    const QStringList parts = target.split(u'/', Qt::SkipEmptyParts);
    // Where to start: the current folder when the target lies below it, else
    // the deepest folder on the target's way that was entered before.
    QString from = QStringLiteral("/");
    qsizetype done = 0;
    for (qsizetype i = parts.size(); i > 0; --i) {
        const QString ancestor = QLatin1Char('/') + parts.first(i).join(u'/');
        if (ancestor == m_current || m_entered.contains(ancestor)) {
            from = ancestor;
            done = i;
            break;
        }
    }
    const bool here = !m_current.isEmpty() && from == m_current;
    m_current.clear();
    m_error.clear();
    try {
        if (!here)
            m_session.cwd(from);
        QString path = from;
        for (qsizetype i = done; i < parts.size(); ++i) {
            const bool parentMade = m_made.contains(path);
            path = joined(path, parts[i]);
            if (step(parts[i], parentMade))
                m_made.insert(path);
            m_entered.insert(path);
        }
    } catch (const FtpError& e) {
        m_error = e.message();
        return false;
    }
    m_entered.insert(from);
    m_current = target;
    return true;
}
