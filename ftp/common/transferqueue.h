#pragma once

#include <QList>
#include <QString>

// One row of sitepush's transfer queue.
struct QueueRow {
    enum Kind { Upload = 0,
                Download = 1 };
    QString source; // local path (upload) or remote path (download)
    QString target; // remote folder (upload) or local folder (download)
    int kind = Upload; // as stored: other numbers are kept and passed over

    bool operator==(const QueueRow&) const = default;
};

// Queue files ("*.ftpq" and "dane\ftp_kolejka.ini"): section "kolejka", key
// count, then for each row i.zrodlo, i.cel and i.akcja. Saving keeps the
// file's other lines, so rows an earlier save left beyond count stay there
// unread. Loading stops at the first row with none of its keys, whatever
// count says.
namespace QueueFile {
QList<QueueRow> load(const QString& path, QString* error = nullptr);
bool save(const QString& path, const QList<QueueRow>& rows, QString* error = nullptr);
// The name the save dialog's answer becomes: ".ftpq" added when missing.
QString withExtension(const QString& path);
} // namespace QueueFile
