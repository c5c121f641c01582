/*
 * Checks that an enabling rule added to Actions is run at once and again on updateAll(), while
 * scheduleUpdate() only changes the action on a later turn of the event loop and runs the rule
 * once however often it was called.
 */
#include "platform/ui/actions.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QTest>

TEST(Actions, rulesAreEvaluatedOnAddOnDemandAndOnceAfterAScheduledChange)
{
    Actions actions;
    QAction save("Zapisz");
    bool documentOpen = false;
    int evaluations = 0;
    // Added while documentOpen is false, so the rule runs here and the action starts disabled.
    actions.add(&save, [&] { ++evaluations; return documentOpen; });
    EXPECT_FALSE(save.isEnabled());
    documentOpen = true;
    actions.updateAll();
    EXPECT_TRUE(save.isEnabled());

    documentOpen = false;
    evaluations = 0;
    // Two requests in a row must still give one evaluation, which the count of 1 below proves.
    actions.scheduleUpdate();
    actions.scheduleUpdate();
    EXPECT_TRUE(save.isEnabled()); // not before the event loop turns
    EXPECT_TRUE(QTest::qWaitFor([&] { return !save.isEnabled(); }, 10000));
    // Later turns of the loop evaluate nothing more.
    QCoreApplication::processEvents();
    EXPECT_EQ(evaluations, 1);
}
