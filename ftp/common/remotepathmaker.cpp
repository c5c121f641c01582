#include "ftp/common/remotepathmaker.h"

#include "ftp/common/ftpsession.h"

namespace {
QString normalised(const QString& path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return QLatin1Char('/') + parts.join(u'/');
}
} // namespace

RemotePathMaker::RemotePathMaker(FtpSession& session)
    : m_session(session)
{
}

bool RemotePathMaker::step(const QString& component)
{
    try {
        m_session.cwd(component);
        return true;
    } catch (const FtpReplyError&) {
        // Not there yet (or not enterable): make it and try once more.
    }
    try {
        m_session.mkd(component);
    } catch (const FtpReplyError&) {
        // Made meanwhile or refused; the CWD below tells.
    }
    m_session.cwd(component);
    return true;
}

bool RemotePathMaker::enter(const QString& absolutePath)
{
    const QString target = normalised(absolutePath);
    if (!m_current.isEmpty() && target == m_current)
        return true;
    QStringList todo;
    const QString from = m_current;
    const bool below = !from.isEmpty() && (from == QLatin1String("/") || target.startsWith(from + u'/'));
    m_current.clear();
    m_error.clear();
    try {
        if (below) {
            todo = target.mid(from.size()).split(u'/', Qt::SkipEmptyParts);
        } else {
            m_session.cwd(QStringLiteral("/"));
            todo = target.split(u'/', Qt::SkipEmptyParts);
        }
        for (const QString& component : std::as_const(todo))
            step(component);
    } catch (const FtpError& e) {
        m_error = e.message();
        return false;
    }
    m_current = target;
    return true;
}
