/*
 * Drives the animation preview window through its buttons, its keys and its animator, using small
 * GIFs built in memory. The animation helper saves and reloads the frames so that the preview
 * starts from a mostly undecoded picture. The Buttons helpers read each transport button and the
 * slider by object name, so one line states all expected enabled states. Further tests cover the
 * window's fitted size and show that playing leaves the caller's animation untouched. Others check
 * the palette picker's grid and its pick result, and the labels of the About dialog.
 */
#include "gifweave/aboutdialog.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gifanimator.h"
#include "gifweave/palettepicker.h"
#include "gifweave/previewwindow.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"

#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// An animation of n frames of w x h read back from our own bytes, so that
// only frame 0 is decoded.
std::unique_ptr<GifImage> animation(GifOptions& options, int n, int w, int h, bool loop)
{
    // Each frame gets a two-entry table whose red depends on i and is filled with index 0. Frame 0
    // has delay 0, so a test can see how a zero delay plays, and the others have 200 ms.
    GifImage made(options);
    for (int i = 0; i < n; ++i) {
        QImage picture(w, h, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(i * 40, 0, 0), qRgb(0, 0, 255)});
        picture.fill(0);
        made.AddGraphic(picture);
        made.FrameAt(i)->SetDelayMs(i == 0 ? 0 : 200);
    }
    made.SetLoopFlag(loop);
    // Going through SaveToData and LoadFromData gives a picture whose frames hold encoded data.
    // The first GifImage is discarded on return.
    const QByteArray bytes = made.SaveToData();
    auto image = std::make_unique<GifImage>(options);
    image->LoadFromData(bytes);
    return image;
}

// The enabled states of the six transport buttons and the slider, in the order expectButtons
// compares them.
struct Buttons {
    bool play, stop, rewind, back, next, forward, slider;
};

Buttons buttons(PreviewWindow& p)
{
    const auto on = [&](const char* name) { return p.findChild<QToolButton*>(QLatin1String(name))->isEnabled(); };
    return {on("PlayBtn"), on("StopBtn"), on("RewindBtn"), on("BackBtn"), on("NextBtn"), on("ForwardBtn"),
            p.findChild<QSlider*>(QStringLiteral("Slider"))->isEnabled()};
}

void expectButtons(PreviewWindow& p, Buttons e)
{
    // Each field is checked on its own line, so a failure names the single button that differs.
    const Buttons b = buttons(p);
    EXPECT_EQ(b.play, e.play);
    EXPECT_EQ(b.stop, e.stop);
    EXPECT_EQ(b.rewind, e.rewind);
    EXPECT_EQ(b.back, e.back);
    EXPECT_EQ(b.next, e.next);
    EXPECT_EQ(b.forward, e.forward);
    EXPECT_EQ(b.slider, e.slider);
}

QToolButton* button(PreviewWindow& p, const char* name) { return p.findChild<QToolButton*>(QLatin1String(name)); }

} // namespace

TEST(Preview, OneFrameCannotPlayOrStep)
{
    GifOptions options;
    auto image = animation(options, 1, 20, 10, true);
    PreviewWindow preview(*image);
    // With one frame nothing can play, step or seek, and the frame label counts from 1.
    expectButtons(preview, {false, false, false, false, false, false, false});
    EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("FrameNo"))->text(), "1");
    // The keys do what the disabled Play would: nothing.
    preview.show();
    // Return and F9 start playback in KeysPlayStopAndClose. Here each key must leave the animator
    // stopped and the window open.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F9}) {
        Kit::key(&preview, key);
        EXPECT_FALSE(preview.animator()->animate()) << key;
        EXPECT_TRUE(preview.isVisible()) << key;
    }
    expectButtons(preview, {false, false, false, false, false, false, false});
}

TEST(Preview, StepsWrapOnlyWhenLooping)
{
    GifOptions options;
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        auto image = animation(options, 3, 20, 10, loop);
        PreviewWindow preview(*image);
        GifAnimator& a = *preview.animator();
        // Stop leaves the animator on frame 0. Rewind is then off, and Back works only if it can
        // wrap to the last frame.
        EXPECT_TRUE(a.animate()); // more than one frame: it plays at once
        button(preview, "StopBtn")->click();
        expectButtons(preview, {true, false, false, loop, true, true, true});
        // Forward jumps to the last frame, 2, and the slider follows. Forward is then off, and
        // Next works only by wrapping.
        button(preview, "ForwardBtn")->click();
        EXPECT_EQ(a.frameIndex(), 2);
        EXPECT_EQ(preview.findChild<QSlider*>(QStringLiteral("Slider"))->value(), 2);
        expectButtons(preview, {true, false, true, true, loop, false, true});
        // Next from the last frame wraps to 0 when looping and otherwise stays on 2.
        button(preview, "NextBtn")->click();
        EXPECT_EQ(a.frameIndex(), loop ? 0 : 2);
        // Rewind returns to 0, so Back then either wraps to 2 or stays at 0.
        button(preview, "RewindBtn")->click();
        button(preview, "BackBtn")->click();
        EXPECT_EQ(a.frameIndex(), loop ? 2 : 0);
        // Playing to the end: a looping one starts again, another stops on the last frame.
        a.setFrameIndex(1);
        a.setAnimate(true);
        // From frame 1, two steps reach the end. The first shows frame 2, and the second either
        // wraps to 0 and keeps playing, or stays on 2 and stops.
        a.step();
        a.step();
        EXPECT_EQ(a.frameIndex(), loop ? 0 : 2);
        EXPECT_EQ(a.animate(), loop);
    }
}

TEST(Preview, KeysPlayStopAndClose)
{
    GifOptions options;
    auto image = animation(options, 3, 20, 10, false);
    PreviewWindow preview(*image);
    preview.show();
    GifAnimator& a = *preview.animator();
    ASSERT_TRUE(a.animate());
    Kit::key(&preview, Qt::Key_Escape); // stops, stays open
    EXPECT_FALSE(a.animate());
    EXPECT_TRUE(preview.isVisible());
    // F9 sent to the slider, not to the window, still reaches the play command.
    Kit::key(preview.findChild<QSlider*>(QStringLiteral("Slider")), Qt::Key_F9);
    EXPECT_TRUE(a.animate());
    // After Stop, Return also starts playback.
    button(preview, "StopBtn")->click();
    Kit::key(&preview, Qt::Key_Return);
    EXPECT_TRUE(a.animate());
    Kit::key(&preview, Qt::Key_Escape);
    Kit::key(&preview, Qt::Key_Escape); // not playing: closes
    EXPECT_FALSE(preview.isVisible());
    // Closing by Escape leaves the dialog's result as Rejected.
    EXPECT_EQ(preview.result(), QDialog::Rejected);
}

TEST(Preview, WindowFitsTheAnimationWithinTheScreen)
{
    GifOptions options;
    auto small = animation(options, 2, 50, 20, false);
    PreviewWindow preview(*small);
    // The expected frame edge is 2 * (5 + 1) = 12 pixels, added to both the width and the height.
    const int edge = 2 * (5 + 1);
    // A 50 x 20 animation gets a width of 270 + 12 = 282. Its height is 70 + 12 plus the speed bar
    // and slider panel, whose heights are read from their size hints and not fixed.
    EXPECT_EQ(preview.fittedSize().width(), 270 + edge);
    const int bars = preview.findChild<QToolBar*>(QStringLiteral("SpeedBar"))->sizeHint().height()
        + preview.findChild<QWidget*>(QStringLiteral("SliderPanel"))->sizeHint().height();
    EXPECT_EQ(preview.fittedSize().height(), 70 + edge + bars);

    // A 2000 x 2000 picture needs more room than the screen gives. The fitted size is therefore
    // clamped to the available geometry of the window's screen in both directions.
    auto large = animation(options, 1, 2000, 2000, false);
    PreviewWindow big(*large);
    const QRect screen = big.screen()->availableGeometry();
    EXPECT_EQ(big.fittedSize(), QSize(screen.width(), screen.height()));
}

TEST(Preview, PlayingACopyLeavesTheAnimationAlone)
{
    GifOptions options;
    auto image = animation(options, 3, 20, 10, true);
    // The caller's animation has frame 1 selected and frame 2 still undecoded, and both facts must
    // survive a preview.
    image->SelectFrame(1);
    ASSERT_FALSE(image->FrameAt(2)->HasBitmap());
    {
        PreviewWindow preview(*image);
        GifAnimator& a = *preview.animator();
        // The preview starts at frame 0, whatever frame the caller selected.
        EXPECT_EQ(a.frameIndex(), 0);
        EXPECT_EQ(a.frameDelayMs(), 100); // a delay of 0 plays as 100 ms
        // Four steps from 0 pass frames 1, 2 and 0 and land on 1, whose delay is 200. Each of
        // these frames is composed on the way.
        for (int i = 0; i < 4; ++i) {
            a.step();
            a.composedFrame();
        }
        EXPECT_EQ(a.frameDelayMs(), 200);
        // The preview's picture shares each frame's data object with the caller's, as the equal
        // addresses show. Even so, composing for display gives the caller's frame no bitmap.
        EXPECT_EQ(&a.picture().FrameAt(2)->Data(), &image->FrameAt(2)->Data());
    }
    // Once the preview is destroyed at the end of the block, the caller's selection is still 1.
    EXPECT_EQ(image->CurrentIndex(), 1);
    EXPECT_FALSE(image->FrameAt(2)->HasBitmap());
}

TEST(PalettePicker, GridFitsTheEntriesAndPreselectsTheColour)
{
    struct Case {
        int entries, columns, rows, cell;
    };
    // The palette's last entry is the wanted colour, so the preselected cell is always the final
    // one. The grid is columns * cell by rows * cell: for two entries that is 8 * 31 = 248 by 2 *
    // 31 = 62.
    for (const Case c : {Case {2, 8, 2, 31}, Case {20, 16, 2, 18}, Case {256, 16, 16, 18}}) {
        SCOPED_TRACE(c.entries);
        QList<QRgb> palette;
        for (int i = 0; i < c.entries; ++i)
            palette << qRgb(i, 255 - i, i / 2);
        const int wanted = c.entries - 1;
        PalettePicker picker(palette, palette[wanted]);
        EXPECT_EQ(picker.cells()->size(), QSize(c.columns * c.cell, c.rows * c.cell));
        EXPECT_EQ(picker.cells()->current(), wanted);
        EXPECT_EQ(picker.selectedColor(), palette[wanted]);
        // Index 300 is past every palette here, so the current cell stays where it was.
        picker.cells()->select(300); // no such cell: ignored
        EXPECT_EQ(picker.cells()->current(), wanted);
    }
}

TEST(PalettePicker, OkGivesTheCellsColourCancelTheGivenOne)
{
    const QList<QRgb> palette {qRgb(1, 1, 1), qRgb(200, 10, 10), qRgb(10, 200, 10)};
    // Modal::queue answers the next dialog named PaletteForm. Rejecting it makes pick return the
    // colour it was given, not the nearest entry (10,200,10).
    Modal::queue(QStringLiteral("PaletteForm"), [](QDialog* d) { d->reject(); });
    EXPECT_EQ(PalettePicker::pick(palette, qRgb(10, 190, 10), nullptr), qRgb(10, 190, 10));
    Modal::queue(QStringLiteral("PaletteForm"), [](QDialog* d) {
        // With three entries the grid has 8 columns of 31 pixels, so the point (46, 15) falls in
        // column 1 of row 0, the entry (200,10,10). SpeedButton1 then closes the dialog with that
        // choice.
        Kit::click(static_cast<PalettePicker*>(d)->cells(), Qt::LeftButton, {}, QPoint(31 + 15, 15));
        d->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    });
    EXPECT_EQ(PalettePicker::pick(palette, qRgb(10, 190, 10), nullptr), qRgb(200, 10, 10));

    int beeps = 0;
    // beep() returns a replaceable hook. It is saved and restored so that the counting lambda does
    // not outlive this test.
    const auto saved = PalettePicker::beep();
    PalettePicker::beep() = [&] { ++beeps; };
    // An empty palette offers nothing to pick. pick beeps once and hands back the given colour,
    // with no dialog answer queued.
    EXPECT_EQ(PalettePicker::pick({}, qRgb(5, 6, 7), nullptr), qRgb(5, 6, 7));
    PalettePicker::beep() = saved;
    EXPECT_EQ(beeps, 1);
}

TEST(About, ShowsTheProductVersionYearAndMemory)
{
    // The numbers 1 and 1 appear as Version 1.01, so the second number is written with two digits.
    AboutDialog about(QStringLiteral("Zededeze VOZ"), QString::fromUtf8(kGifweaveAuthor), 1, 1, 2001);
    EXPECT_EQ(about.windowTitle(), "About");
    const auto text = [&](const char* name) { return about.findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("FProductName"), "Zededeze VOZ");
    EXPECT_EQ(text("FProductVersion"), "Version 1.01");
    EXPECT_TRUE(text("FYearLabel").contains("2001"));
    // The program's title, which no longer rides on every window's title.
    EXPECT_EQ(text("FAuthorLabel"), "Filanda GIFWEAVE");
    EXPECT_EQ(text("FMemLabel"), "Physical memory:");
    EXPECT_EQ(text("FPercentLabel"), "Memory in use:");
    // Memory figures come from the running system, so only their suffixes are checked.
    EXPECT_TRUE(text("FMemSize").endsWith(" KB"));
    EXPECT_TRUE(text("FPercent").endsWith(" %"));
}
