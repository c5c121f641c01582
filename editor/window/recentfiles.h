#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMenu;

// The recent-files list: up to nine full paths, newest first, no duplicates,
// kept in an ini file (section "MRU List") and shown as items of a menu.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static const QString Section;

    explicit RecentFiles(const QString& iniPath, int capacity = 9, QObject* parent = nullptr);

    const QString& path() const { return m_path; }
    int capacity() const { return m_capacity; }
    const QStringList& items() const { return m_items; }

    // A missing file gives an empty list.
    bool load(QString* error = nullptr);
    bool save(QString* error = nullptr);

    // Puts the path first; a path already listed moves up instead of
    // appearing twice.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

    // The menu shows one item per path, then "Wyma&ż".
    void attach(QMenu* menu);

signals:
    void clicked(const QString& path);
    void clearRequested();

private:
    void rebuild();

    QString m_path;
    int m_capacity;
    QStringList m_items;
    QPointer<QMenu> m_menu;
};
