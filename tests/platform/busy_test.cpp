#include "platform/core/busy.h"
#include "tests/support/kit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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
        Busy busy({cancel});
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++timerTicks; });
        timer.start(1);
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::keyClicks(edit, "abc");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Escape);
        // Timers still run while the work pumps events.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                Busy::pump();
                return timerTicks > 0;
            },
            10000));
        EXPECT_TRUE(busy.cancelKeyPressed());
        EXPECT_TRUE(Busy::active());
    }
    EXPECT_FALSE(Busy::active());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(cancels, 1);
    EXPECT_GT(timerTicks, 0);

    // After the work, input flows again.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1);
}
