/*
 * Runs the main animator window end to end. A fixture builds the window from settings that point
 * at a test store and a shared GifOptions. Its helpers script Kit's prompt with file answers
 * before triggering the Open and Insert actions. Tests follow the enabled actions, the thumbnail
 * strip, the save question before changes are dropped, and Escape during a long open. They also
 * cover palette reduction on insert, frame and loop properties, the clipboard, frame moves,
 * settings kept in the store, and errors at open, save and start. GIFs are made on the fly by
 * makeAnimation or taken from a corpus directory.
 */
#include "gifweave/animatorwindow.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifstream.h"
#include "gifweave/palettepicker.h"
#include "gifweave/programtitle.h"
#include "gifweave/thumbnailcell.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/toolargeini.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Window titles and save questions are compared with these texts, which are defined only once.
const QString Caption = QString::fromUtf8(kGifweaveTitle);
const QString SaveQuestion = QStringLiteral("Zapisać zmiany w bieżacej animacji ?");

// Corpus files come from the codec's test folder, tests/gif/corpus, not from the gifweave one.
QString corpus(const QString& name) { return Kit::sourceDir() + QStringLiteral("/tests/gif/corpus/") + name; }

// An animation of `frames` frames of w x h, each a different colour, written by our codec.
QString makeAnimation(const QString& name, int frames, int w, int h)
{
    // Each frame's second colour depends on i, and its pixels run in diagonal stripes shifted by
    // i, so neighbouring frames differ. Every frame has a 100 ms delay.
    GifOptions options;
    GifImage image(options);
    for (int i = 0; i < frames; ++i) {
        QImage picture(w, h, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(i * 12 % 256, 100, 200), qRgb(255, 255, 255), qRgb(9, 9, 9)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, uint((x + y + i) % 4));
        image.AddGraphic(picture);
        image.FrameAt(i)->SetDelayMs(100);
    }
    // The file goes to the temporary directory under the given name, so a test can open it or
    // overwrite it.
    const QString path = Kit::tempDir() + QLatin1Char('/') + name;
    image.SaveToFile(path);
    return path;
}

class Gifweave : public testing::Test {
protected:
    // Each test gets the test store path and the fixture's options. The clipboard is cleared so
    // that Paste starts out disabled.
    void SetUp() override
    {
        settings.registryPath = Kit::registryPath();
        settings.options = &options;
        QGuiApplication::clipboard()->clear();
    }
    // Replacing the pointer destroys any earlier window, so a test can build a second window to
    // see what the first one stored.
    AnimatorWindow& open()
    {
        window = std::make_unique<AnimatorWindow>(settings);
        window->show();
        return *window;
    }
    template <typename T>
    T* find(const char* name) const
    {
        // A missing child records a failure that names it.
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    void openFile(const QString& path)
    {
        // The file answer is scripted before the action runs, because triggering Open asks for the
        // file straight away.
        Kit::prompt().expectFile(QStringLiteral("Otwórz"), path);
        action("OpenBtn")->trigger();
    }
    void insert(const QStringList& paths)
    {
        // The Insert dialog is answered with all the given paths at once.
        Kit::prompt().expect(QStringLiteral("Wstaw"), Prompt::FileAnswer {paths, 1});
        action("InsertBtn")->trigger();
    }

    GifOptions options;
    AnimatorSettings settings;
    std::unique_ptr<AnimatorWindow> window;
};

} // namespace

TEST_F(Gifweave, StartsEmptyWithItsButtons)
{
    AnimatorWindow& w = open();
    EXPECT_EQ(w.windowTitle(), Caption);
    EXPECT_EQ(find<QLabel>("Status")->text(), "Gotowy ...");
    const QStringList onBar = [&] {
        QStringList names;
        for (QAction* a : find<QToolBar>("SpeedBar")->actions())
            if (!a->isSeparator())
                names << a->objectName();
        return names;
    }();
    // With nothing customised, the bar holds these twelve actions in this order. Separators are
    // left out of the comparison.
    EXPECT_EQ(onBar, QStringList({"NewBtn", "OpenBtn", "SaveBtn", "SaveAsBtn", "InsertBtn", "CutBtn", "CopyBtn", "PasteBtn", "DeleteBtn", "UpBtn", "DownBtn", "PreviewBtn"}));
    EXPECT_EQ(action("DownBtn")->text(), "Przesuń nizej");
    EXPECT_EQ(action("OpenBtn")->toolTip(), "Otwórz");
    EXPECT_EQ(action("CutBtn")->toolTip(), "Wytnij");
    auto* pages = find<QTabWidget>("Pages");
    // With no animation the options tab is shown, tabs 1 and 2 stay hidden, and the strip's scroll
    // bar is disabled.
    EXPECT_EQ(pages->currentWidget()->objectName(), "OptionsTab");
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_FALSE(pages->isTabVisible(2));
    EXPECT_FALSE(find<QScrollBar>("ImageScroll")->isEnabled());
}

TEST_F(Gifweave, KeysOpenNothingTheButtonsDoNotGive)
{
    AnimatorWindow& w = open();
    // An animation is inserted first so that the actions are enabled and a working shortcut would
    // have something to act on.
    insert({makeAnimation(QStringLiteral("two.gif"), 2, 8, 6)});
    ASSERT_TRUE(action("SaveAsBtn")->isEnabled());
    for (QAction* a : w.findChildren<QAction*>())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    // New, Open, Save and Insert would ask; an unscripted question fails.
    Kit::prompt().clearRecords();
    // Ctrl+N, Ctrl+O, Ctrl+S and Insert are sent to the window. Any question they raised would
    // show up among the recorded captions.
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_Insert)};
    for (const QKeySequence& key : keys)
        Kit::key(&w, key[0].key(), key[0].keyboardModifiers());
    EXPECT_EQ(Kit::prompt().captions(), QStringList());
}

TEST_F(Gifweave, ButtonsFollowTheSelectionAndTheFile)
{
    AnimatorWindow& w = open();
    struct State {
        const char* what;
        std::function<void()> step;
        bool save, saveAs, up, down, grayscale;
    };
    const QString file = makeAnimation(QStringLiteral("three.gif"), 3, 8, 6);
    // The steps run in order on one window. Opening enables Save and the frame actions. Up is off
    // on the first frame and Down on the last, and New empties the animation so that every action
    // goes off again.
    const State states[] = {
        {"empty", [] {}, false, false, false, false, false},
        {"opened, first frame", [&] { openFile(file); }, true, true, false, true, true},
        {"middle frame", [&] { w.showFrame(1, true); }, true, true, true, true, true},
        {"last frame", [&] { w.showFrame(2, true); }, true, true, true, false, true},
        {"new", [&] { action("NewBtn")->trigger(); }, false, false, false, false, false},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.what);
        s.step();
        EXPECT_EQ(action("SaveBtn")->isEnabled(), s.save);
        // Save As, Cut, Copy, Delete and Preview share one expectation in every state.
        for (const char* name : {"SaveAsBtn", "CutBtn", "CopyBtn", "DeleteBtn", "PreviewBtn"})
            EXPECT_EQ(action(name)->isEnabled(), s.saveAs) << name;
        EXPECT_EQ(action("UpBtn")->isEnabled(), s.up);
        EXPECT_EQ(action("DownBtn")->isEnabled(), s.down);
        EXPECT_EQ(action("GrayscaleBtn")->isEnabled(), s.grayscale);
    }
}

TEST_F(Gifweave, ScrollingTheStripShowsTheSelectedFrameInACell)
{
    AnimatorWindow& w = open();
    openFile(makeAnimation(QStringLiteral("ten.gif"), 10, 6, 4));
    auto* scroll = find<QScrollBar>("ImageScroll");
    ASSERT_TRUE(scroll->isEnabled());
    const auto numbers = [&] {
        QStringList shown;
        for (const char* name : {"No1", "No2", "No3", "No4"})
            shown << find<QLabel>(name)->text();
        return shown;
    };
    // The scroll bar's value is the selected frame. 7 selects the eighth frame, and the four cells
    // show labels 5 to 8, counted from 1.
    scroll->setValue(7);
    EXPECT_EQ(w.selectedFrame(), 7);
    EXPECT_EQ(numbers(), QStringList({"5", "6", "7", "8"}));
    // Going back to 2 moves the first cell to frame 2, which shows labels 3 to 6.
    scroll->setValue(2);
    EXPECT_EQ(numbers(), QStringList({"3", "4", "5", "6"}));
    // A click into the third cell selects frame 5.
    Kit::click(find<ThumbnailCell>("PaintBox3"));
    // The cells count from the first shown frame, 2, so the third cell is index 4. The scroll bar
    // follows the new selection.
    EXPECT_EQ(w.selectedFrame(), 4);
    EXPECT_EQ(scroll->value(), 4);
}

TEST_F(Gifweave, CancelInTheSaveQuestionChangesNothingAndKeepsTheWindow)
{
    AnimatorWindow& w = open();
    // Inserting a picture marks the animation as modified, so every later command that would drop
    // it asks first.
    insert({corpus(QStringLiteral("insert-true.jpg"))});
    ASSERT_TRUE(w.modified());
    // Cancel at the question stops Open before its file dialog, and both the frame and the
    // modified mark stay.
    Kit::prompt().expect(Caption, QMessageBox::Cancel, SaveQuestion);
    action("OpenBtn")->trigger(); // no file dialog follows
    EXPECT_EQ(w.animation().FrameCount(), 1);
    EXPECT_TRUE(w.modified());
    Kit::prompt().expect(Caption, QMessageBox::Cancel, SaveQuestion);
    // close() returns false when the close is refused.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // "Koniec" closes the normal way: the question comes first.
    Kit::prompt().expect(Caption, QMessageBox::Cancel, SaveQuestion);
    Kit::click(find<QWidget>("SpeedButton3"));
    EXPECT_TRUE(w.isVisible());
    // Yes with the save dialog cancelled stops the command too.
    Kit::prompt().expect(Caption, QMessageBox::Yes, SaveQuestion);
    Kit::prompt().expect(QStringLiteral("Zapisz jako"), ScriptedPrompt::NoAnswer {});
    action("NewBtn")->trigger();
    EXPECT_EQ(w.animation().FrameCount(), 1);
    EXPECT_TRUE(w.modified());
    // Answering No discards the changes: New then empties the animation and clears the mark.
    Kit::prompt().expect(Caption, QMessageBox::No, SaveQuestion);
    action("NewBtn")->trigger();
    EXPECT_EQ(w.animation().FrameCount(), 0);
    EXPECT_FALSE(w.modified());
}

TEST_F(Gifweave, EscWhileOpeningKeepsTheFramesBeforeAndIgnoresOtherCommands)
{
    AnimatorWindow& w = open();
    const QString file = makeAnimation(QStringLiteral("twenty.gif"), 20, 64, 48);
    // starts counts the stage 0 signals. On the fourth the slot tries other commands mid-open, and
    // on the eighth it presses Escape.
    int starts = 0;
    bool tried = false;
    QObject::connect(&w, &AnimatorWindow::progressed, &w, [&](int stage, int) {
        if (stage != 0)
            return;
        ++starts; // frame starts-1 begins decoding
        if (starts == 4 && !tried) {
            tried = true;
            // New, Delete, Insert and the close box while frames decode.
            QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier));
            QApplication::postEvent(&w, new QCloseEvent);
            // The actions are also triggered directly, and each must be ignored while the open is
            // busy.
            action("NewBtn")->trigger();
            action("DeleteBtn")->trigger();
            action("InsertBtn")->trigger();
        }
        if (starts == 8)
            QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    openFile(file);
    EXPECT_EQ(w.animation().FrameCount(), 7); // frames 0-6 decoded, 7 stopped
    // A stopped open keeps what it decoded as an unsaved change, so closing now asks the save
    // question.
    EXPECT_TRUE(w.modified());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(find<QLabel>("Status")->text(), "Gotowy ...");
    EXPECT_FALSE(w.busy());
    Kit::prompt().expect(Caption, QMessageBox::Cancel, SaveQuestion);
    EXPECT_FALSE(w.close());

    // Without Esc the whole file opens clean.
    starts = 100;
    // The partial animation is still modified, so the question comes before this open and No drops
    // the animation.
    Kit::prompt().expect(Caption, QMessageBox::No, SaveQuestion);
    openFile(file);
    EXPECT_EQ(w.animation().FrameCount(), 20);
    EXPECT_FALSE(w.modified());
    EXPECT_EQ(w.fileName(), file);
}

TEST_F(Gifweave, InsertedPicturesAreReducedOrKeepTheirPalette)
{
    AnimatorWindow& w = open();
    // Item 3 of the colour-depth combo writes method 3 into the shared options, which the insert
    // then uses.
    find<QComboBox>("ColorDepthCombo")->setCurrentIndex(3);
    EXPECT_EQ(options.DefaultReductionMethod, 3);
    insert({corpus(QStringLiteral("insert-true.jpg")), corpus(QStringLiteral("insert-8bit.bmp"))});
    ASSERT_EQ(w.animation().FrameCount(), 2);
    GifFrame& jpeg = *w.animation().FrameAt(0);
    // The JPEG frame is encoded at once: it has LZW data and a 256-entry table.
    EXPECT_FALSE(jpeg.Data().LzwData.isEmpty());
    EXPECT_EQ(jpeg.Data().FrameTable.Count, 256);
    EXPECT_EQ(jpeg.DecodedBitmap().format(), QImage::Format_Indexed8);
    // 6 x 6 x 6: every entry's channels are multiples of 51.
    for (int i = 0; i < 216; ++i)
        EXPECT_EQ(qRed(jpeg.Data().FrameTable.Color(i)) % 51, 0) << i;

    // The 8-bit bitmap keeps its own palette. The expected colours are ORed with 0xFF000000
    // because the frame table gives each entry a full alpha byte.
    QImage bmp(corpus(QStringLiteral("insert-8bit.bmp")));
    GifFrame& bitmap = *w.animation().FrameAt(1);
    for (int i = 0; i < bmp.colorCount(); ++i)
        EXPECT_EQ(bitmap.Data().FrameTable.Color(i), bmp.color(i) | 0xFF000000) << i;
    EXPECT_TRUE(w.modified());
}

TEST_F(Gifweave, ThreePicturesWithDelaysAndLoopingSaveAndReopen)
{
    AnimatorWindow& w = open();
    const QString jpeg = corpus(QStringLiteral("insert-true.jpg"));
    insert({jpeg, jpeg, jpeg});
    ASSERT_EQ(w.animation().FrameCount(), 3);
    auto* delay = find<QSpinBox>("DelayTime");
    // Each frame is shown before its delay is set, so the spin box writes 50, 51 and 52 to the
    // matching frames.
    for (int i = 0; i < 3; ++i) {
        w.showFrame(i, true);
        delay->setValue(50 + i);
    }
    find<QCheckBox>("LoopBox")->setChecked(true);
    find<QSpinBox>("RepeatCnt")->setValue(7);
    const QString path = Kit::tempDir() + QStringLiteral("/three.gif");
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako"), path);
    action("SaveAsBtn")->trigger();
    EXPECT_FALSE(w.modified());
    EXPECT_EQ(w.fileName(), path);

    // A separate GifImage reads the file back, so the checks are on the bytes written and not on
    // the window's model.
    GifOptions o;
    GifImage saved(o);
    saved.LoadFromFile(path);
    ASSERT_EQ(saved.FrameCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saved.FrameAt(i)->Delay(), 50 + i);
    EXPECT_TRUE(saved.LoopEnabled());
    EXPECT_EQ(saved.RepeatValue(), 7);

    openFile(path); // not modified: no question

    // Showing frame 1 fills the tabs again from the reopened model.
    w.showFrame(1, true);
    EXPECT_EQ(delay->value(), 51);
    EXPECT_EQ(find<QSpinBox>("RepeatCnt")->value(), 7);
    EXPECT_TRUE(find<QCheckBox>("LoopBox")->isChecked());
    EXPECT_FALSE(w.modified()); // filling the tabs wrote nothing back
}

TEST_F(Gifweave, RepeatCountZeroMeansForever)
{
    AnimatorWindow& w = open();
    insert({corpus(QStringLiteral("insert-true.jpg")), corpus(QStringLiteral("insert-true.jpg"))});
    auto* loop = find<QCheckBox>("LoopBox");
    auto* foreverBox = find<QCheckBox>("RepeatForever");
    auto* count = find<QSpinBox>("RepeatCnt");
    // Turning looping on enables the forever box.
    loop->setChecked(true);
    EXPECT_TRUE(foreverBox->isEnabled());
    // A count other than zero unticks forever and is stored as the repeat value.
    count->setValue(5);
    EXPECT_FALSE(foreverBox->isChecked());
    EXPECT_EQ(w.animation().RepeatValue(), 5);
    // A count of 0 ticks forever. Unticking forever afterwards leaves the stored value at 0.
    count->setValue(0);
    EXPECT_TRUE(foreverBox->isChecked());
    EXPECT_EQ(w.animation().RepeatValue(), 0);
    foreverBox->setChecked(false); // still 0
    EXPECT_EQ(w.animation().RepeatValue(), 0);
    // With 3 in the spin box, ticking forever still stores 0, so the box wins over the count.
    count->setValue(3);
    foreverBox->setChecked(true);
    EXPECT_EQ(w.animation().RepeatValue(), 0);
    // Turning looping off clears the loop flag and disables both repeat controls.
    loop->setChecked(false);
    EXPECT_FALSE(w.animation().LoopEnabled());
    EXPECT_FALSE(foreverBox->isEnabled());
    EXPECT_FALSE(count->isEnabled());
}

TEST_F(Gifweave, FramePropertiesReachTheModel)
{
    AnimatorWindow& w = open();
    // Frame 1 is edited through the frame tab's widgets. Each change is checked in the model right
    // after it is made.
    openFile(corpus(QStringLiteral("anim-global.gif")));
    w.showFrame(1, true);
    GifFrame& frame = *w.animation().FrameAt(1);
    find<QSpinBox>("ImageLeft")->setValue(4);
    find<QSpinBox>("ImageTop")->setValue(3);
    EXPECT_EQ(frame.Origin(), QPoint(4, 3));
    // Combo index 3 gives disposal 3, so the index is the disposal value.
    find<QComboBox>("DisposalCombo")->setCurrentIndex(3);
    EXPECT_EQ(frame.Disposal(), 3);
    // Two lines, one of them with Polish letters, give the frame two comment lines.
    find<QPlainTextEdit>("FrameComment")->setPlainText(QStringLiteral("pierwsza\nźdźbło"));
    ASSERT_NE(frame.FindCommentLines(), nullptr);
    EXPECT_EQ(frame.FindCommentLines()->size(), 2);
    // The trailing comment belongs to the animation, not to the frame.
    find<QPlainTextEdit>("TrailingComment")->setPlainText(QStringLiteral("koniec"));
    EXPECT_EQ(w.animation().CommentLines(), QByteArrayList({"koniec"}));
    EXPECT_TRUE(w.modified());

    // A transparent colour picked from the palette, then switched off.
    const QRgb wanted = frame.Data().FrameTable.Color(2);
    // The queued handler selects cell 2 and accepts, so pickTransColor takes entry 2 of the
    // frame's own table.
    Modal::queue(QStringLiteral("PaletteForm"), [](QDialog* d) {
        static_cast<PalettePicker*>(d)->cells()->select(2);
        d->accept();
    });
    auto* transBox = find<QCheckBox>("TransBox");
    transBox->click();
    EXPECT_TRUE(find<QLineEdit>("TransColor")->isEnabled());
    w.pickTransColor();
    EXPECT_EQ(frame.TransColor(), wanted);
    // Unticking sets the transparent colour back to clNone and disables the field.
    transBox->click();
    EXPECT_EQ(frame.TransColor(), clNone);
    EXPECT_FALSE(find<QLineEdit>("TransColor")->isEnabled());
}

TEST_F(Gifweave, AFrameWithoutAPaletteBeeps)
{
    AnimatorWindow& w = open();
    int beeps = 0;
    // The beep hook is swapped for a counter and restored before the checks.
    const auto saved = AnimatorWindow::beep();
    AnimatorWindow::beep() = [&] { ++beeps; };
    QImage picture(5, 5, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    // The frame is added straight to the model and has no colour table, so pickTransColor has
    // nothing to offer. It beeps once and leaves the colour at clNone.
    w.animation().AddGraphic(picture); // not encoded: a true-colour bitmap
    w.pickTransColor();
    AnimatorWindow::beep() = saved;
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w.animation().FrameAt(0)->TransColor(), clNone);
}

TEST_F(Gifweave, ClipboardCopiesOneFrameAndPastesTheFirstOfAnAnimation)
{
    AnimatorWindow& w = open();
    EXPECT_FALSE(action("PasteBtn")->isEnabled());
    openFile(corpus(QStringLiteral("anim-local.gif")));
    w.showFrame(2, true);
    // Copy puts frame 2 on the clipboard in GifClipboardFormat, which enables Paste. Reading it
    // back gives one frame of the same size.
    action("CopyBtn")->trigger();
    EXPECT_TRUE(action("PasteBtn")->isEnabled());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat(GifClipboardFormat));
    GifOptions o;
    GifImage copied(o);
    copied.LoadFromMimeData(*mime);
    EXPECT_EQ(copied.FrameCount(), 1);
    EXPECT_EQ(copied.FrameAt(0)->DecodedBitmap().size(), w.animation().FrameAt(2)->DecodedBitmap().size());

    // An animated GIF on the clipboard: only its first frame comes in.
    GifImage three(o);
    QFile file(corpus(QStringLiteral("anim-global.gif")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    three.LoadFromData(file.readAll());
    ASSERT_EQ(three.FrameCount(), 3);
    auto* payload = new QMimeData;
    three.SaveToMimeData(*payload);
    // QClipboard takes ownership of the payload it is given, so the payload is not deleted here.
    QGuiApplication::clipboard()->setMimeData(payload);
    action("PasteBtn")->trigger();
    // The count grows from three to four, and the new frame 3 matches the source's frame 0 in
    // size.
    EXPECT_EQ(w.animation().FrameCount(), 4);
    EXPECT_EQ(w.animation().FrameAt(3)->DecodedBitmap().size(), three.FrameAt(0)->DecodedBitmap().size());

    // Cut removes one frame and leaves the animation marked as modified.
    action("CutBtn")->trigger();
    EXPECT_EQ(w.animation().FrameCount(), 3);
    EXPECT_TRUE(w.modified());
}

TEST_F(Gifweave, FramesMoveAndGoGray)
{
    AnimatorWindow& w = open();
    openFile(corpus(QStringLiteral("anim-local.gif")));
    // The address of frame 0's data identifies that frame while it moves between positions.
    auto* first = &w.animation().FrameAt(0)->Data();
    // Down moves it to index 1 and the selection follows it. Up then puts it back.
    action("DownBtn")->trigger();
    EXPECT_EQ(&w.animation().FrameAt(1)->Data(), first);
    EXPECT_EQ(w.selectedFrame(), 1);
    action("UpBtn")->trigger();
    EXPECT_EQ(&w.animation().FrameAt(0)->Data(), first);
    action("DeleteBtn")->trigger();
    EXPECT_EQ(w.animation().FrameCount(), 2);
    // Grayscale rewrites frame 0's colour table so that each entry has equal red, green and blue.
    action("GrayscaleBtn")->trigger();
    const GifColorTable& table = w.animation().FrameAt(0)->Data().FrameTable;
    for (int i = 0; i < table.Count; ++i) {
        const QRgb c = table.Color(i);
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << i;
    }
    EXPECT_TRUE(w.modified());
}

TEST_F(Gifweave, OptionsPlacementAndTheSpeedBarComeBackFromTheStore)
{
    {
        AnimatorWindow& w = open();
        // Each click flips a checkbox from its default, and the window is then moved to (40, 50).
        find<QCheckBox>("ThumbnailsBox")->click();
        find<QCheckBox>("FlatBtns")->click();
        find<QCheckBox>("AlwaysOnTop")->click();
        w.move(40, 50);
        // The customiser: Grayscale ticked, Preview unticked.
        Modal::queue(QStringLiteral("SpeedbarSetupWindow"), [](QDialog* d) {
            auto* list = d->findChild<QListWidget*>(QStringLiteral("ButtonsList"));
            for (int i = 0; i < list->count(); ++i) {
                // Each list item carries its action's object name in UserRole, which is how the
                // items are matched to actions.
                const QString name = list->item(i)->data(Qt::UserRole).toString();
                if (name == QLatin1String("GrayscaleBtn"))
                    list->item(i)->setCheckState(Qt::Checked);
                if (name == QLatin1String("PreviewBtn"))
                    list->item(i)->setCheckState(Qt::Unchecked);
            }
            d->accept();
        });
        // A double click on the speed bar opens the customiser, and the queued handler answers it.
        Kit::doubleClick(find<QToolBar>("SpeedBar"));
        // Destroying the window writes its settings to the store.
        window.reset();
    }
    RegistryStore store(QStringLiteral("gifweave"), settings.registryPath);
    // The store is read directly, and ThumbnailsBox.Checked must be stored as false. readBool is
    // given true as its default, so a missing entry would fail this check.
    EXPECT_FALSE(store.readBool(QStringLiteral("Software\\gifweave"), QStringLiteral("ThumbnailsBox.Checked"), true));
    // A new window built from the same settings restores everything, including the stay-on-top
    // flag and the position.
    AnimatorWindow& again = open();
    EXPECT_FALSE(find<QCheckBox>("ThumbnailsBox")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("FlatBtns")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("AlwaysOnTop")->isChecked());
    EXPECT_TRUE(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(again.pos(), QPoint(40, 50));
    const QList<QAction*> onBar = find<QToolBar>("SpeedBar")->actions();
    EXPECT_TRUE(onBar.contains(action("GrayscaleBtn")));
    EXPECT_FALSE(onBar.contains(action("PreviewBtn")));
    // About was never put on the bar, so it stays off.
    EXPECT_FALSE(onBar.contains(action("AboutBtn")));
}

TEST_F(Gifweave, CreditsBoxShowsBesideTheWindowAndHides)
{
    open();
    // SpeedButton1 shows the credits box, a separate top-level window named Form1. It is therefore
    // searched for among the application's top-level widgets, not among the window's children.
    Kit::click(find<QWidget>("SpeedButton1"));
    QWidget* credits = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Form1"))
            credits = top;
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_EQ(credits->windowTitle(), "O programie:");
    // The box's own SpeedButton1 hides it again.
    Kit::click(credits->findChild<QWidget*>(QStringLiteral("SpeedButton1")));
    EXPECT_FALSE(credits->isVisible());
}

TEST_F(Gifweave, AFailedOpenLeavesAnEmptyUnnamedAnimation)
{
    AnimatorWindow& w = open();
    const QString broken = Kit::tempDir() + QStringLiteral("/broken.gif");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header names a GIF version that the reader does not accept.
    f.write("GIF77a....");
    f.close();
    Kit::prompt().expectFile(QStringLiteral("Otwórz"), broken);
    // The error box must show this message, and afterwards the status line repeats it.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("Unknown GIF version"));
    action("OpenBtn")->trigger();
    EXPECT_EQ(w.animation().FrameCount(), 0);
    EXPECT_TRUE(w.fileName().isEmpty());
    EXPECT_EQ(find<QLabel>("Status")->text(), "Unknown GIF version");
}

TEST_F(Gifweave, ASaveStoppedByAFullDiskLeavesTheOldGifAndSaysWhy)
{
    // The old GIF is made larger than 1024 bytes, so the limit below cuts any rewrite of it short.
    const QString path = makeAnimation(QStringLiteral("stara.gif"), 3, 120, 120);
    const QByteArray old = TextFile::readBytes(path).value_or(QByteArray());
    ASSERT_GT(old.size(), 1024);
    AnimatorWindow& w = open();
    const QString jpeg = corpus(QStringLiteral("insert-true.jpg"));
    insert({jpeg, jpeg});
    ASSERT_TRUE(w.modified());
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako"), path);
    // The error box is expected to name the path.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, path);
    {
        // The limit holds only inside this block, while Save As runs.
        Kit::FileSizeLimit limit(1024);
        action("SaveAsBtn")->trigger();
    }
    // The old bytes are intact, and because the save did not complete, the window stays modified
    // and unnamed.
    EXPECT_TRUE(TextFile::readBytes(path) == old) << "the old GIF changed";
    EXPECT_TRUE(w.modified());
    EXPECT_TRUE(w.fileName().isEmpty());
    const QString status = find<QLabel>("Status")->text();
    // The status line names the path in place of the ready text.
    EXPECT_NE(status, QStringLiteral("Gotowy ..."));
    EXPECT_TRUE(status.contains(path)) << status.toStdString();
}

namespace {

TEST_F(Gifweave, aSettingsStorePastTheIniBoundIsToldAtStartAndLeftAsItIs)
{
    // The store file is made one byte larger than IniFile::kMaxBytes, as the size check below
    // confirms.
    Kit::makeTooLargeIni(settings.registryPath);
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, settings.registryPath + QStringLiteral(" jest za duży"));
    // The window is built but not shown, and the error comes while it reads the store.
    window = std::make_unique<AnimatorWindow>(settings);
    // An empty pending list means the scripted error box has been answered.
    EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    // The close refuses to write over it, and says so again.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("Zmiany nie zostały zapisane."));
    // Destroying the window reports the second error, and the file keeps its size, one byte past
    // the bound.
    window.reset();
    EXPECT_EQ(QFileInfo(settings.registryPath).size(), IniFile::kMaxBytes + 1);
    // The file is removed so that later tests start with a normal store.
    QFile::remove(settings.registryPath);
}

} // namespace
