// The editor's glyphs: each one paints a picture, and a command's icon
// answers as the icon of its three painted sizes would.
#include "editor/services/glyphs.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// A button whose glyph paints nothing shows an empty face, so every glyph
// must leave some ink on its smallest size.
TEST(Glyphs, EveryGlyphPaintsSomething)
{
    const QList<Glyphs::Glyph> glyphs = Glyphs::all();
    ASSERT_EQ(glyphs.size(), Glyphs::glyphCount);
    for (Glyphs::Glyph glyph : glyphs) {
        const QImage picture = Glyphs::pixmap(glyph, 16).toImage();
        bool painted = false;
        for (int y = 0; y < picture.height() && !painted; ++y)
            for (int x = 0; x < picture.width() && !painted; ++x)
                painted = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << "glyph " << int(glyph);
        EXPECT_FALSE(Glyphs::icon(glyph).isNull()) << "glyph " << int(glyph);
    }
}

// A command's icon paints only the size it is asked for; what it gives must
// be what the icon of all three sizes gives, in any size and mode, asked in
// any order.
TEST(Glyphs, ACommandIconAnswersAsItsThreeSizesDo)
{
    const Glyphs::Glyph glyph = Glyphs::Glyph::Save;
    QIcon full;
    for (int size : {16, 24, 32})
        full.addPixmap(Glyphs::pixmap(glyph, size));
    const QIcon lazy = Glyphs::icon(glyph);
    EXPECT_EQ(lazy.availableSizes(), full.availableSizes());
    const int sizes[] = {20, 16, 8, 32, 48, 24, 17, 28};
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (int size : sizes) {
            const QSize asked(size, size);
            EXPECT_EQ(lazy.actualSize(asked, mode), full.actualSize(asked, mode)) << size;
            EXPECT_EQ(lazy.pixmap(asked, mode).toImage(), full.pixmap(asked, mode).toImage())
                << "size " << size << ", mode " << int(mode);
        }
    // Drawn into a button's rectangle as well.
    for (int size : {16, 22}) {
        QImage drawnLazy(size, size, QImage::Format_ARGB32_Premultiplied);
        QImage drawnFull = drawnLazy;
        drawnLazy.fill(Qt::transparent);
        drawnFull.fill(Qt::transparent);
        {
            QPainter p(&drawnLazy);
            lazy.paint(&p, QRect(0, 0, size, size));
        }
        {
            QPainter p(&drawnFull);
            full.paint(&p, QRect(0, 0, size, size));
        }
        EXPECT_EQ(drawnLazy, drawnFull) << size;
    }
}
