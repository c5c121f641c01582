/*
 * Checks that a Busy scope, while alive, lets input reach only the controls it was given, keeps
 * timers running as work pumps events, and holds back the user's window close and shortcut keys,
 * while the program's own closes still go through. The static active() reports whether a scope is
 * alive, and input flows normally once the scope ends. The tests drive real shown windows, so each
 * waits for its window to be exposed or active before sending input.
 */
#include "platform/core/busy.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

TEST(Busy, letsOnlyTheCancelControlThroughWhileWorkRuns)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QPushButton("Połącz", &window);
    auto* cancel = new QPushButton("&Anuluj", &window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(cancel);
    layout->addWidget(edit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int otherClicks = 0;
    int cancels = 0;
    int timerTicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    {
        // Only cancel is let through; the click on other, the typed text and Escape are all sent
        // while this scope lives.
        Busy busy({cancel});
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++timerTicks; });
        timer.start(1);
        Kit::click(other);
        QTest::keyClicks(edit, "abc");
        Kit::click(cancel);
        // Escape is sent to the edit field, not to the cancel button, yet it is expected to
        // register as a cancel key press.
        Kit::key(edit, Qt::Key_Escape);
        // Timers still run while the work pumps events.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // pump() is called on each poll so the 1 ms timer can fire while work is in
                // progress.
                Busy::pump();
                return timerTicks > 0;
            },
            10000));
        EXPECT_TRUE(busy.cancelKeyPressed());
        EXPECT_TRUE(Busy::active());
    }
    EXPECT_FALSE(Busy::active());
    // The blocked click and keys left no trace, while the one click on cancel did.
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(cancels, 1);
    EXPECT_GT(timerTicks, 0);

    // After the work, input flows again.
    Kit::click(other);
    EXPECT_EQ(otherClicks, 1);
}

TEST(Busy, aPressInsideACancelControlGetsThroughAndTheReleaseFollowsIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* cancel = new QPushButton(&window);
    auto* inner = new QVBoxLayout(cancel);
    auto* label = new QLabel("Zerwij ...", cancel); // a child under the pointer, inside the control
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    inner->addWidget(label);
    cancel->setMinimumSize(200, 60);
    layout->addWidget(cancel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int pressed = 0;
    QObject::connect(cancel, &QPushButton::pressed, [&] { ++pressed; });
    int cancels = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    {
        // The label sits inside the button, so the press at (5, 5) may land on the child rather
        // than the button itself.
        Busy busy({cancel});
        Kit::click(cancel, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(cancels, 1);
        // Pressed on the control, released beside it: the button sees both
        // and is not left down.
        Kit::press(cancel, Qt::LeftButton, {}, QPoint(5, 5));
        // Two presses: one from the full click above and one from this press.
        EXPECT_EQ(pressed, 2);
        // The release is sent to the window outside the button; Busy must still deliver it so the
        // button is not left held down.
        Kit::release(&window, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(cancel->isDown());
    }
}

TEST(Busy, letsTheProgramCloseItsDialogsButHoldsBackTheUsersCloseAndCommandKeys)
{
    QWidget main;
    int saves = 0;
    auto* save = new QAction(&main);
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    main.addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(saves, 1) << "the command key must work outside a busy scope";

    QDialog dialog(&main);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A scope with no cancel controls, covering the dialog and the main window alike.
    Busy busy;
    // The window manager's close button: held back while work runs.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(dialog.windowHandle());
    EXPECT_TRUE(dialog.isVisible());
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S worked before the scope, so the unchanged count shows the shortcut was held back.
    EXPECT_EQ(saves, 1);
    // The work's own accept closes it.
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Closing the main window from code also goes through while the scope lives.
    main.close();
    EXPECT_FALSE(main.isVisible());
}
