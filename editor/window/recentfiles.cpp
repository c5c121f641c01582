/*
 * Holds the recent-paths list in memory and mirrors it into an attached menu: each change, and
 * attach() itself, ends in rebuild(), while the ini file is touched only by load() and save().
 * Menu clicks leave as signals, so the owner decides what opening and clearing do.
 */
#include "editor/window/recentfiles.h"

#include "platform/core/inifile.h"

#include <QAction>
#include <QMenu>

const QString RecentFiles::Section = QStringLiteral("MRU List");

RecentFiles::RecentFiles(const QString& iniPath, int capacity, QObject* parent)
    : QObject(parent)
    , m_path(iniPath)
    , m_capacity(capacity)
{
}

bool RecentFiles::load(QString* error)
{
    IniFile ini(m_path);
    // Cleared before reading, so a failed reload leaves an empty list and an emptied menu.
    m_items.clear();
    if (ini.existed() && !ini.reload(error)) {
        rebuild();
        return false;
    }
    // Keys "1".."9" in order; gaps and unknown keys are skipped.
    for (int i = 1; i <= m_capacity; ++i) {
        // Only keys up to the capacity are read; a repeated path keeps its first position, the
        // newer one.
        const QString p = ini.readString(Section, QString::number(i));
        if (!p.isEmpty() && !m_items.contains(p))
            m_items.append(p);
    }
    rebuild();
    return true;
}

bool RecentFiles::save(QString* error)
{
    IniFile ini(m_path);
    if (ini.existed() && !ini.reload(error))
        return false;
    // Erasing first keeps keys beyond the current count from surviving out of an earlier, longer
    // list.
    ini.eraseSection(Section);
    for (int i = 0; i < m_items.size(); ++i)
        ini.writeString(Section, QString::number(i + 1), m_items.at(i));
    return ini.save(error);
}

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    // With a, b, c listed, adding b gives b, a, c; with capacity 9, a tenth path drops the oldest.
    m_items.removeAll(path);
    m_items.prepend(path);
    while (m_items.size() > m_capacity)
        m_items.removeLast();
    rebuild();
}

void RecentFiles::remove(const QString& path)
{
    m_items.removeAll(path);
    rebuild();
}

void RecentFiles::clear()
{
    m_items.clear();
    rebuild();
}

void RecentFiles::attach(QMenu* menu)
{
    m_menu = menu;
    rebuild();
}

void RecentFiles::rebuild()
{
    if (!m_menu)
        return;
    m_menu->clear();
    for (int i = 0; i < m_items.size(); ++i) {
        const QString p = m_items.at(i);
        QString shown = p;
        // Doubled ampersands show literally, so only the leading number acts as the accelerator,
        // e.g. "&1 C:/a&&b.html".
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* a = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setObjectName(QStringLiteral("MRUItem%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, p] { emit clicked(p); });
    }
    m_menu->addSeparator();
    QAction* clearAction = m_menu->addAction(QStringLiteral("Wyma&ż"));
    clearAction->setObjectName(QStringLiteral("Wyczy1"));
    connect(clearAction, &QAction::triggered, this, &RecentFiles::clearRequested);
}
