// The side-program commands in the program's own main window, with every
// feature installed as main() installs them.
#include "editor/services/editorservices.h"
#include "editor/tools/sideprograms.h"
#include "editor/window/commandtable.h"
#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

namespace {

// SetUp installs a Launcher recorder before building the window, so each start is recorded and
// reported as successful instead of running a program; TearDown drops the window.
class SideProgramsInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Launcher::setRecorder([this](const Launcher::Start& s) {
            starts.append(s);
            return true;
        });
        main = Kit::programWindow();
    }
    void TearDown() override { main.reset(); }

    void trigger(const char* name)
    {
        // Refreshing enablement first makes the check below reflect the current document; a
        // missing or disabled action fails the test instead of being silently skipped.
        main->updateActions();
        QAction* a = main->commands().action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // For example "ff/ff" becomes the program directory followed by "/ff/ff".
    QString program(const char* relative) const { return ProgramDir::get() + QLatin1Char('/') + relative; }

    std::unique_ptr<MainWindow> main;
    QList<Launcher::Start> starts;
};

TEST_F(SideProgramsInTheMainWindow, eachCommandStartsItsProgramWithoutArguments)
{
    const struct {
        const char* action;
        const char* program;
    } cases[] = {
        {"GIFWEAVE1", "gifweave"},
        {"PublikowaniestronyFTP1", "sitepush"},
        {"ekstformatownyweWYSIWYG1", "pomrel"},
        {"Pomrel10edytorekWYSIWYG1", "pomrel"},
        {"RichTextrtf1", "pomrel"},
        {"WalidacjaiporzdkowanieHTMLSprucel1", "parser/sprucel"},
        {"Znajdzamiewplikach1", "ff/ff"},
        {"Szukanieizamianawplikach1", "ff/ff"},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size check counts only this command's launch; several actions
        // expect the same program.
        starts.clear();
        trigger(c.action);
        ASSERT_EQ(starts.size(), 1) << c.action;
        EXPECT_EQ(starts[0].program, program(c.program)) << c.action;
        EXPECT_TRUE(starts[0].arguments.isEmpty()) << c.action;
    }
}

TEST_F(SideProgramsInTheMainWindow, validationGivesSprucelTheSavedFileAsOneArgumentAndAnUntitledOneNothing)
{
    // An untitled document must produce the prompt with that text and start nothing.
    main->services().newDocument();
    Kit::prompt().expect(QStringLiteral("kestrune"), QMessageBox::Ok, QStringLiteral("Musisz najpierw zapisać"));
    trigger("Walidacjakodu1");
    EXPECT_TRUE(starts.isEmpty());

    QTemporaryDir dir;
    // The name holds a space and quotes, so the check below proves the path arrives as one
    // argument, unchanged.
    const QString path = dir.filePath(QStringLiteral("moja strona \"nowa\".html"));
    ASSERT_TRUE(TextFile::writeBytes(path, "<html></html>"));
    main->services().openDocument(path);
    ASSERT_EQ(main->services().documentPath(), path);
    for (const char* action : {"Walidacjakodu1", "ToolbarButton9758", "FTP1"})
        trigger(action);
    ASSERT_EQ(starts.size(), 3);
    // The first two actions both start sprucel with the path; only the program of the third start
    // is checked.
    for (int i : {0, 1}) {
        EXPECT_EQ(starts[i].program, program("parser/sprucel"));
        EXPECT_EQ(starts[i].arguments, QStringList {path});
    }
    EXPECT_EQ(starts[2].program, program("sitepush"));
}

TEST(SidePrograms, aProgramThatDoesNotStartIsReportedByName)
{
    // A recorder that returns false makes every start fail, so start must return false and the
    // prompt must name the program.
    Launcher::setRecorder([](const Launcher::Start&) { return false; });
    FakeEditorServices services;
    Kit::prompt().expect(QStringLiteral("kestrune"), QMessageBox::Ok, QStringLiteral("ff/ff"));
    EXPECT_FALSE(SidePrograms::start(services, QString::fromLatin1(SidePrograms::FindInFiles)));
}

} // namespace

namespace {

TEST_F(SideProgramsInTheMainWindow, documentInformationRefusesAnUntitledDocumentAndShowsASavedOne)
{
    main->services().newDocument();
    Kit::prompt().expect(QStringLiteral("Bez zapisania nie ma oglądania:"), QMessageBox::Ok);
    trigger("ToolbarButton9731");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strona.html"));
    ASSERT_TRUE(TextFile::writeBytes(path, "<img src=\"a.gif\">"));
    main->services().openDocument(path);
    int shown = 0;
    // Two handlers are queued because both commands below must open the dialog; each checks that
    // it shows only the file name, not the full path.
    for (int i = 0; i < 2; ++i)
        Modal::queue(QStringLiteral("fdocinfo"), [&](QDialog* d) {
            ++shown;
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("strona.html"));
        });
    trigger("ToolbarButton9731");
    trigger("dinfo");
    EXPECT_EQ(shown, 2);
}

} // namespace
