// The files an earlier kestrune wrote after a working session (toolbars
// moved and hidden, the left panel resized, options and settings changed,
// recent files) are frozen under tests/editor/fixtures. Today's window must
// read every stored value back and write it out again under the same keys.
//
// SUITE_UPDATE_GOLDEN=1 drives such a session and rewrites the fixtures;
// only do that when the stored format is meant to change.
#include "editor/text/highlighters.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/recentfiles.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "tests/support/kit.h"
#include "tests/support/toolargeini.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

// Text the close prompt must show; quit() queues a Yes answer for it before closing the window.
const QString kQuit = QStringLiteral("Potrzebna zgoda kierownika:");
// Colour for PHP attribute 0, compared after reload so a match shows the stored value was read.
const QColor kPhpColour(0x12, 0x34, 0x56);

// Fixtures live under the source tree, so the golden run rewrites them there and every run reads
// them from there.
QString fixture(const QString& name) { return Kit::sourceDir() + QStringLiteral("/tests/editor/fixtures/") + name; }
// The recent-files list has its own INI file under the data path, separate from the registry file.
QString mruPath() { return DataPaths::under(QStringLiteral("\\dane\\mru.ini")); }

// Projects window whose path and index are fixed; each selectProject call is recorded so the test
// can see which index the window reselects at start.
struct DockedProjects : InertProjectsWindow {
    QWidget window;
    QList<int> selected;
    QWidget* widget() override { return &window; }
    QString ProjectPath() const override { return QStringLiteral("/srv/strona"); }
    int projectIndex() const override { return 2; }
    void selectProject(int i) override { selected << i; }
};

// Link checker whose parse does nothing, so docking it starts no work.
struct DockedChecker : LinkChecker {
    QWidget window;
    QWidget* widget() override { return &window; }
    void parse() override { }
};

class StoredSettings : public testing::Test {
protected:
    void SetUp() override { Kit::freshProgramDir(); }

    // Builds the window on the test registry file with no splash delay. The projects entry point
    // keeps a raw pointer to the object it hands over, so the test can inspect it once the window
    // has created it.
    std::unique_ptr<MainWindow> make()
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        o.entryPoints.projects = [this](MainWindow&) {
            auto p = std::make_unique<DockedProjects>();
            projects = p.get();
            return p;
        };
        o.entryPoints.linkChecker = [](MainWindow&) { return std::make_unique<DockedChecker>(); };
        return std::make_unique<MainWindow>(std::move(o));
    }

    // Closing needs the confirmation answered, so the Yes is queued first; close() must then
    // report that the window closed.
    static void quit(MainWindow& w)
    {
        Kit::prompt().expect(kQuit, QMessageBox::Yes, QStringLiteral("Koniec pracy?"));
        ASSERT_TRUE(w.close());
    }

    // Stays null until the window calls the projects entry point.
    DockedProjects* projects = nullptr;
};

// What the session changed, as the window shows it.
struct ToolbarPlace {
    const char* name;
    Qt::ToolBarArea area;
    bool visible;
};
// Three toolbars leave the top area and two are hidden; the rest stay at the top and visible.
const ToolbarPlace kPlaces[] = {
    {"tlb_main", Qt::TopToolBarArea, true},
    {"tlb_czeste", Qt::TopToolBarArea, true},
    {"tlb_tekst", Qt::BottomToolBarArea, true},
    {"tlb_tools", Qt::TopToolBarArea, false},
    {"tlb_tabele", Qt::TopToolBarArea, true},
    {"tlb_forms", Qt::RightToolBarArea, true},
    {"tlb_script", Qt::TopToolBarArea, true},
    {"tlb_mm", Qt::TopToolBarArea, false},
    {"tlb_php", Qt::LeftToolBarArea, true},
};

// Starts from the defaults and sets each of the fourteen fields the defaults test checks away from
// its default value, so a read that fell back to defaults fails the comparison.
ProgramSettings sessionSettings()
{
    ProgramSettings s = SettingsStore::defaults();
    s.DefaultTemplate = QStringLiteral("/home/autor/szablony/moj.mtp");
    s.PreviewHost = QStringLiteral("http://127.0.0.1:8080/");
    s.PathRelative = false;
    s.PathAbsolute = true;
    s.PathCopy = true;
    s.UnixSlashes = false;
    s.ResourceFolder = QStringLiteral("obrazki");
    s.CloseTags = true;
    s.CloseQuotes = false;
    s.AttributeProposals = true;
    s.ShowLineNumbers = false;
    s.EscapeDoubleQuotes = true;
    s.EscapeSingleQuotes = true;
    s.LowercaseTags = true;
    return s;
}

// Newest first, as items() must return them. One path has a non-ASCII letter, so the MRU
// comparison also covers how it is encoded.
const QStringList kRecent = {QStringLiteral("/strony/index.html"), QStringLiteral("/strony/kontakt.php"),
                             QStringLiteral("/strony/zdjęcia/galeria.htm")};

// A value of a control kept by its object name: "trv_dir.Height".
QString controlValue(QWidget* w, const QString& property)
{
    if (property == QLatin1String("Width"))
        return QString::number(w->width());
    if (property == QLatin1String("Height"))
        return QString::number(w->height());
    // isHidden() reports only the control's own flag, unlike isVisible(), which is false while any
    // parent is hidden.
    if (property == QLatin1String("Visible"))
        return w->isHidden() ? QStringLiteral("0") : QStringLiteral("1");
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && property == QLatin1String("Checked"))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* e = qobject_cast<QLineEdit*>(w); e && property == QLatin1String("Text"))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w); c && property == QLatin1String("Text"))
        return c->currentText();
    // A property the control's type lacks yields this marker, which matches no stored value, so
    // the comparison fails and names the key.
    return QStringLiteral("<no such property>");
}

} // namespace

TEST_F(StoredSettings, aSessionOfAnEarlierVersionComesBackWhole)
{
    // The check below runs whether or not this block ran, so after a golden run it reads the
    // fixtures just written.
    if (qEnvironmentVariableIntValue("SUITE_UPDATE_GOLDEN") == 1) {
        // The session whose files are frozen.
        {
            // The highlighters are saved in their own scope, so this store is gone before the
            // window opens the same file.
            Highlighters h;
            RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
            h.php().setForeground(0, kPhpColour);
            ASSERT_TRUE(h.save(registry));
        }
        auto w = make();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        for (const ToolbarPlace& p : kPlaces) {
            QToolBar* tb = w->toolbar(QString::fromLatin1(p.name));
            // addToolBar with an area moves the existing toolbar there; toolbars meant for the top
            // are left where the window put them.
            if (p.area != Qt::TopToolBarArea)
                w->addToolBar(p.area, tb);
            if (!p.visible)
                tb->hide();
        }
        w->findChild<QSplitter*>("splitter_main")->setSizes({300, 408});
        // QTRY_COMPARE polls until the splitter's new sizes have reached the left tab widget.
        QTRY_COMPARE(w->findChild<QTabWidget*>("pgcntrl_left")->width(), 300);
        auto* dirSplitter = qobject_cast<QSplitter*>(w->findChild<QTreeView*>("trv_dir")->parentWidget());
        ASSERT_NE(dirSplitter, nullptr);
        const int total = dirSplitter->sizes().value(0) + dirSplitter->sizes().value(1);
        // The first pane gets a third and the second the rest: a total of 601 gives 200 and 401.
        dirSplitter->setSizes({total / 3, total - total / 3});
        w->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        w->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
        w->findChild<QComboBox*>("macros_category")->setEditText(QStringLiteral("JavaScript"));
        // Settings are changed in memory only; the window writes them out on close.
        w->settings() = sessionSettings();
        w->dockProjects();
        w->createLinkChecker(true);
        // Added oldest first, so the last add is kRecent's first entry.
        for (auto it = kRecent.rbegin(); it != kRecent.rend(); ++it)
            w->recentFiles().add(*it);
        quit(*w);
        w.reset();
        // An empty name gives the fixtures directory itself.
        QDir().mkpath(fixture({}));
        for (const auto& [from, to] : {std::pair {Kit::registryPath(), fixture("registry.ini")},
                                       std::pair {mruPath(), fixture("mru.ini")}}) {
            // QFile::copy does not overwrite, so the old fixture is removed first.
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }

    // Both branches end here: any previous files are removed and the frozen fixtures are copied
    // into place.
    QFile::remove(Kit::registryPath());
    QFile::remove(mruPath());
    QDir().mkpath(QFileInfo(Kit::registryPath()).path());
    ASSERT_TRUE(QFile::copy(fixture("registry.ini"), Kit::registryPath()));
    ASSERT_TRUE(QFile::copy(fixture("mru.ini"), mruPath()));
    // The copies take the fixtures' permissions, and the window must be able to write both files
    // when it closes.
    QFile::setPermissions(Kit::registryPath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(mruPath(), QFile::ReadOwner | QFile::WriteOwner);
    // The fixture as it was frozen, to compare with what is written again.
    RegistryStore frozen(QStringLiteral("kestrune"), fixture("registry.ini"));
    // These key names drive both the control check and the write-back check; an empty list would
    // let both pass without checking anything.
    const QStringList keys = frozen.valueNames(SettingsStore::KeyPath);
    ASSERT_FALSE(keys.isEmpty());

    auto w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    EXPECT_EQ(w->settings(), sessionSettings());
    EXPECT_EQ(w->findChild<QComboBox*>("macros_category")->currentText(), QStringLiteral("JavaScript"));
    EXPECT_TRUE(w->projectsDocked());
    ASSERT_NE(projects, nullptr);
    // The window reselected index 2, the value projectIndex() reported in the golden session,
    // exactly once.
    EXPECT_EQ(projects->selected, QList<int> {2});
    EXPECT_NE(w->linkChecker(), nullptr);
    EXPECT_EQ(w->linkCheckerHeight(), 100);
    EXPECT_EQ(w->recentFiles().items(), kRecent);
    EXPECT_EQ(w->highlighters().php().attribute(0).foreground, kPhpColour);
    for (const ToolbarPlace& p : kPlaces) {
        QToolBar* tb = w->toolbar(QString::fromLatin1(p.name));
        ASSERT_NE(tb, nullptr) << p.name;
        EXPECT_EQ(w->toolBarArea(tb), p.area) << p.name;
        EXPECT_EQ(!tb->isHidden(), p.visible) << p.name;
    }
    // The rows of the top dock: the first two side by side, then one a row.
    const auto top = [&](const char* name) { return w->toolbar(QString::fromLatin1(name))->geometry(); };
    QTRY_COMPARE(top("tlb_czeste").y(), top("tlb_main").y());
    EXPECT_GT(top("tlb_czeste").x(), top("tlb_main").x());
    EXPECT_GT(top("tlb_tabele").y(), top("tlb_main").y());
    EXPECT_GT(top("tlb_script").y(), top("tlb_tabele").y());
    for (const QString& key : {QStringLiteral("tlbmain_ch"), QStringLiteral("tools_ch"), QStringLiteral("media_ch"),
                               QStringLiteral("Wewstawianiuna1"), QStringLiteral("agimaymiliteramizgodnezXHTMLbeta1")}) {
        QAction* a = w->commands().action(key);
        ASSERT_NE(a, nullptr) << key.toStdString();
        // Each of the five commands must be checked except tools_ch and media_ch.
        EXPECT_EQ(a->isChecked(), key != QLatin1String("tools_ch") && key != QLatin1String("media_ch"))
            << key.toStdString();
    }

    // Every control kept by its object name is found and shows its value.
    static const QRegularExpression controlKey(QStringLiteral("^(\\w+)\\.(Width|Height|Visible|Checked|Text)$"));
    // Only keys of the form name.Property are counted, and at least five must have been found.
    int controls = 0;
    for (const QString& key : keys) {
        const auto m = controlKey.match(key);
        if (!m.hasMatch())
            continue;
        ++controls;
        auto* control = w->findChild<QWidget*>(m.captured(1));
        ASSERT_NE(control, nullptr) << "no control named " << m.captured(1).toStdString() << " for " << key.toStdString();
        QTRY_COMPARE(controlValue(control, m.captured(2)), frozen.readString(SettingsStore::KeyPath, key));
    }
    EXPECT_GE(controls, 5);

    // Closed again, it writes every value back under the same key.
    quit(*w);
    w.reset();
    // Opened after the window is destroyed, so it reads what the window wrote on close.
    RegistryStore written(QStringLiteral("kestrune"), Kit::registryPath());
    for (const QString& key : keys) {
        // The window's placement and the toolbars' state are Qt's own bytes.
        if (key == QLatin1String("layout") || key == QLatin1String("geometry"))
            continue;
        // A key missing from the written file reads as "<brak>" and so differs from the frozen
        // value.
        EXPECT_EQ(written.readString(SettingsStore::KeyPath, key, QStringLiteral("<brak>")),
                  frozen.readString(SettingsStore::KeyPath, key))
            << key.toStdString();
    }
    IniFile mru(mruPath());
    IniFile frozenMru(fixture("mru.ini"));
    // Only the entries named 1 to 3 in section MRU List are compared, one for each recent file.
    for (int i = 1; i <= kRecent.size(); ++i)
        EXPECT_EQ(mru.readString(QStringLiteral("MRU List"), QString::number(i)),
                  frozenMru.readString(QStringLiteral("MRU List"), QString::number(i)));
}

namespace {

// The registry file is made one byte over IniFile::kMaxBytes. Building the window must show the
// error box naming the file, and destroying the window must leave the file at that size.
TEST_F(StoredSettings, aSettingsStorePastTheIniBoundIsToldAtStartAndLeftAsItIs)
{
    Kit::makeTooLargeIni(Kit::registryPath());
    // kestrune's error box.
    Kit::prompt().expect(QStringLiteral("Nabroiło się:"), QMessageBox::Ok, Kit::registryPath() + QStringLiteral(" jest za duży"));
    auto window = make();
    // Nothing left pending means the error box was shown while the window was being built.
    EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    window.reset();
    EXPECT_EQ(QFileInfo(Kit::registryPath()).size(), IniFile::kMaxBytes + 1);
    QFile::remove(Kit::registryPath());
}

} // namespace
