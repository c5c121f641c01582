#include "pomrel/editingwindow.h"
#include "pomrel/fontdialog.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"
#include "tests/xdisplay/xdisplay.h"

#include <QLineEdit>
#include <QMenuBar>

namespace {

EditingWindow::Options options()
{
    EditingWindow::Options o;
    o.registryPath = Kit::registryPath();
    o.programName = QStringLiteral("pomrel");
    o.titleIntervalMs = 0;
    return o;
}

TEST(PomrelKeys, noKeyIsTakenTwice)
{
    EditingWindow window(options());
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

TEST(PomrelKeys, eachMenuBarMnemonicOpensItsMenu)
{
    SUITE_REQUIRE_X_DISPLAY();
    EditingWindow window(options());
    ASSERT_TRUE(XDisplay::activate(&window));
    KeyWalk::expectMenuBarMnemonicsAnswer(&window, window.menuBar());
}

// A click in the font-family field puts the focus in the family list behind
// it; Return and Enter there accept the whole dialog as its OK button does,
// Esc cancels it, and the font lists never go on their own.
TEST(PomrelKeys, returnAndEscInTheFontFamilyFieldCloseTheFontDialog)
{
    SUITE_REQUIRE_X_DISPLAY();
    const struct {
        const char* keys;
        QDialog::DialogCode result;
    } cases[] = {{"Return", QDialog::Accepted}, {"KP_Enter", QDialog::Accepted}, {"Escape", QDialog::Rejected}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FontColorDialog dialog;
        dialog.setResult(-1);
        ASSERT_TRUE(XDisplay::activate(&dialog));
        auto* fonts = dialog.findChild<QWidget*>(QStringLiteral("fonts"));
        ASSERT_TRUE(fonts);
        auto* family = fonts->findChild<QLineEdit*>();
        ASSERT_TRUE(family);
        ASSERT_TRUE(XDisplay::click(family));
        QTRY_VERIFY(family->hasFocus());
        ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.keys)));
        QTRY_VERIFY(!dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(fonts->isHidden()) << "the font lists stay in the dialog";
    }
}

} // namespace
