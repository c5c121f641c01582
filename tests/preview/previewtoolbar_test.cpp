// The preview page's address bar in the real main window at its first size.
#include "editor/preview/previewbridge.h"
#include "editor/preview/previewpage.h"
#include "editor/window/mainwindow.h"
#include "tests/support/kit.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

TEST(ThePreviewToolbar, showsPicturesWithHintsAndLeavesTheAddressBoxTheRest)
{
    // Each run starts from an empty program folder, so nothing saved by earlier runs changes the
    // window's first size.
    Kit::freshProgramDir();
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    // The preview entry points are installed into the options before they are moved into the
    // window.
    InstallPreview(o.entryPoints);
    auto w = std::make_unique<MainWindow>(std::move(o));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // No document: entering the page previews nothing.
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_preview"));
    auto* page = w->findChild<PreviewPage*>(QStringLiteral("previewPage"));
    ASSERT_NE(page, nullptr);
    auto* address = page->findChild<QLineEdit*>(QStringLiteral("ed_adres"));
    ASSERT_NE(address, nullptr);

    // The hints are in the order of SpeedButton1 to SpeedButton6.
    const char* const hints[] = {"Przejdź", "Wstecz", "Naprzód", "Odśwież", "Zatrzymaj", "Pomoc techniczna"};
    for (int i = 0; i < 6; ++i) {
        auto* b = page->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(i + 1));
        ASSERT_NE(b, nullptr) << i + 1;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(hints[i]));
        EXPECT_FALSE(b->icon().isNull()) << hints[i];
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << hints[i];
        // At most three icon widths, a button holds its picture and a margin but no caption.
        EXPECT_LE(b->width(), 3 * b->iconSize().width()) << hints[i];
    }
    // QTRY waits because the layout can settle after the window is first exposed.
    QTRY_VERIFY(address->isVisible());
    // The address box takes at least half of the page's width.
    EXPECT_GE(address->width(), page->width() / 2) << "address box " << address->width() << " of " << page->width();
}
