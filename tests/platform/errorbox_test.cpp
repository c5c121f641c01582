/*
 * Checks that a handler connected through connectGuarded() turns a thrown exception into a
 * critical error box, shown with the configured title and message, and that the click's other
 * handlers still run each time.
 */
#include "platform/ui/errorbox.h"
#include "tests/support/kit.h"

#include <QPushButton>

#include <stdexcept>

TEST(ErrorBox, guardedHandlerShowsTheBoxAndTheProgramGoesOn)
{
    // The title and the wording function set here must be the ones in the expected prompts below.
    ErrorBox::configure("Nabroiło się:", [](const QString& m) { return QStringLiteral("Wystąpił błąd (%1).").arg(m); });
    for (int i = 0; i < 2; ++i)
        Kit::prompt().expect("Nabroiło się:", QMessageBox::Ok, "Wystąpił błąd (brak pliku).");
    QPushButton button;
    int after = 0;
    connectGuarded(&button, &QPushButton::clicked, &button, [](bool) { throw std::runtime_error("brak pliku"); });
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
    button.click();
    button.click();
    // The second handler ran on both clicks even though the first one threw each time.
    EXPECT_EQ(after, 2);
    ASSERT_EQ(Kit::prompt().records().size(), 2);
    EXPECT_EQ(Kit::prompt().records()[0].icon, Prompt::Icon::Critical);
}
