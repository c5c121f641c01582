#include "platform/core/inifile.h"
#include "sprucel/cleanupwindow.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

// The ini file an earlier sprucel wrote keys its values on the controls'
// names ("Edit971.Text"); each must reach its control again, and a key whose
// control is gone fails here instead of being dropped on the next save.
TEST(SprucelStoredSettings, everyValueAnEarlierVersionStoredComesBack)
{
    const QString fixture = Kit::sourceDir() + QStringLiteral("/tests/sprucel/fixtures/sprucel.ini");
    const QString iniPath = Kit::tempDir() + QStringLiteral("/config/sprucel/sprucel.ini");
    QDir().mkpath(Kit::tempDir() + QStringLiteral("/config/sprucel"));
    ASSERT_TRUE(QFile::copy(fixture, iniPath));

    CleanupWindow::Settings settings;
    settings.iniPath = iniPath;
    settings.programDir = Kit::tempDir();
    CleanupWindow window(settings);
    window.show();

    const IniFile ini(iniPath);
    const QString section = QStringLiteral("Form1");
    const QStringList keys = ini.keys(section);
    ASSERT_EQ(keys.size(), 6);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QString stored = ini.readString(section, key);
        if (key == QLatin1String("Left")) {
            EXPECT_EQ(window.pos().x(), stored.toInt());
            continue;
        }
        if (key == QLatin1String("Top")) {
            EXPECT_EQ(window.pos().y(), stored.toInt());
            continue;
        }
        const qsizetype dot = key.indexOf(u'.');
        ASSERT_GT(dot, 0) << "a key that names no control";
        QObject* control = window.findChild<QObject*>(key.left(dot));
        if (!control) {
            ADD_FAILURE() << "no control named " << key.left(dot).toStdString() << " takes the stored value back";
            continue;
        }
        const QVariant value = control->property(key.mid(dot + 1).toLower().toLatin1().constData());
        ASSERT_TRUE(value.isValid()) << "the control has no such property";
        EXPECT_EQ(value.toString(), stored);
    }
    // Stored in code page 1250 by the earlier version.
    EXPECT_EQ(ini.readString(section, QStringLiteral("Edit973.Text")), QStringLiteral("brak opisu obrazka: żółw"));
}
