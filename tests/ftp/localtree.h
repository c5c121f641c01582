#pragma once

// Local folders of the FTP tests: what a tree holds, and files written into it.
#include "platform/core/textfile.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

namespace LocalTree {

// Every entry below the folder, with its bytes ("/" for a folder).
inline QMap<QString, QByteArray> read(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path),
                   QFileInfo(path).isDir() ? QByteArray("/") : *TextFile::readBytes(path));
    }
    return out;
}

// The file with its folders.
inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(TextFile::writeBytes(path, bytes)) << path.toStdString();
}

} // namespace LocalTree
