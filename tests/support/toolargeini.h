#pragma once

#include "platform/core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace Kit {

// A file one byte past the ini reader's bound; sparse, so nothing is written.
inline void makeTooLargeIni(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(IniFile::kMaxBytes + 1));
}

} // namespace Kit
