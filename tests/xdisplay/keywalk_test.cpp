// The walk itself: it must see a key taken twice where Qt would find both,
// and only there.
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

TEST(KeyWalk, findsAKeyTakenTwiceWhereBothAreLive)
{
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* left = new QWidget(central);
    auto* right = new QWidget(central);
    layout->addWidget(left);
    layout->addWidget(right);
    window.setCentralWidget(central);

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Plik"));
    QAction* save = file->addAction(QStringLiteral("Zapi&sz"));
    save->setObjectName(QStringLiteral("save"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // A context menu's items show keys but take none.
    auto* popup = new QMenu(&window);
    popup->addAction(QStringLiteral("Kopiuj"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // Keys of two widgets side by side never meet.
    auto* a = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), left, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    a->setObjectName(QStringLiteral("left"));
    auto* b = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), right, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    b->setObjectName(QStringLiteral("right"));
    // A button's mnemonic is no command key.
    layout->addWidget(new QPushButton(QStringLiteral("Zapi&sz"), central));
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());

    // The window's own action and a button's key meet the menu's.
    auto* again = new QAction(QStringLiteral("Zapisz wszystko"), &window);
    again->setObjectName(QStringLiteral("again"));
    again->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    window.addAction(again);
    auto* button = new QPushButton(QStringLiteral("Usuń"), right);
    button->setObjectName(QStringLiteral("delete"));
    button->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(KeyWalk::clashes(&window),
              (QStringList {"Ctrl+S: save, again", "Ctrl+D: left, delete", "Ctrl+D: right, delete"}));
}

} // namespace
