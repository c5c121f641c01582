/*
 * Checks both sides of Prompt: the scripted prompt that Kit installs, and RealPrompt driving Qt's
 * own save dialog. The scripted prompt answers from a queue of expectations and records each
 * question it is asked. Answers must be queued with expect or expectFile before the code under
 * test asks. A question that was not queued, or comes out of order, adds a gtest failure and
 * returns a cancelling answer rather than blocking.
 */
#include "platform/ui/prompt.h"
#include "platform/ui/scriptedprompt.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>

namespace {
QString qtFilterPart(const QString& filter, int index) { return filter.split(QStringLiteral(";;")).value(index - 1); }
} // namespace

TEST(ScriptedPrompt, answersInOrderAndRecordsEveryQuestion)
{
    // Expectations are used up in the order they are queued, so the four calls below must ask in
    // this same order and with these captions.
    Kit::prompt().expect("Pytanie:", QMessageBox::No, "zapisać");
    Kit::prompt().expect("Zapisz jako szablon:", QStringLiteral("nowy"));
    // NoAnswer scripts a cancelled input, so inputText yields nullopt rather than an empty string.
    Kit::prompt().expect("Nazwa:", ScriptedPrompt::NoAnswer {});
    // The last argument is the filter index handed back to the caller through its out parameter,
    // checked as 2 below.
    Kit::prompt().expectFile("Otwórz dokument:", "/tmp/a.html", 2);

    Prompt& p = Prompt::instance();
    EXPECT_EQ(p.yesNoCancel(nullptr, "Pytanie:", "Czy zapisać zmiany?"), QMessageBox::No);
    EXPECT_EQ(p.inputText(nullptr, "Zapisz jako szablon:", "Wprowadź nazwę"), QStringLiteral("nowy"));
    // Cancel is no answer, distinct from an empty text.
    EXPECT_EQ(p.inputText(nullptr, "Nazwa:", "x"), std::nullopt);
    int filter = 0;
    EXPECT_EQ(p.openFile(nullptr, {"Otwórz dokument:", "/tmp", {}, "*.html", 1, {}}, &filter), QStringLiteral("/tmp/a.html"));
    EXPECT_EQ(filter, 2);

    // There is one record per question, in the order asked, holding what the caller passed: the
    // buttons and icon that yesNoCancel chose in r[0], and the kind of the file question in r[3].
    const auto& r = Kit::prompt().records();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].text, QStringLiteral("Czy zapisać zmiany?"));
    EXPECT_EQ(r[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(r[0].icon, Prompt::Icon::Question);
    EXPECT_EQ(r[3].kind, ScriptedPrompt::Kind::OpenFile);
}

TEST(ScriptedPrompt, unscriptedQuestionFailsTheTestWithoutBlocking)
{
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::optional<QString> text = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(answer = Prompt::instance().yesNoCancel(nullptr, "Koniec pracy?", "Na pewno?"),
                            "Unscripted message question \"Koniec pracy?\"");
    // Even unscripted, the call returns: Cancel for a message and nullopt for an input, so the
    // code under test takes its cancel path.
    EXPECT_EQ(answer, QMessageBox::Cancel);
    EXPECT_NONFATAL_FAILURE(text = Prompt::instance().inputText(nullptr, "Nazwa:", "?"), "Unscripted input");
    EXPECT_EQ(text, std::nullopt);
}

TEST(ScriptedPrompt, questionOutOfOrderIsReported)
{
    // This is a separate ScriptedPrompt with its own failure sink, so the out-of-order report goes
    // to ADD_FAILURE, where EXPECT_NONFATAL_FAILURE catches it, and the shared Kit prompt is left
    // untouched.
    ScriptedPrompt local([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    local.expect("Pierwsze:", QMessageBox::Yes);
    EXPECT_NONFATAL_FAILURE(local.message(nullptr, "Drugie:", "t", QMessageBox::Yes | QMessageBox::No,
                                          Prompt::Icon::Question, QMessageBox::NoButton),
                            "next expected: \"Pierwsze:\"");
    // The mismatched question does not use up the expectation, which stays pending.
    EXPECT_EQ(local.pending(), QStringList {"Pierwsze:"});
}

// Qt's own save dialog, not the scripted one: its filter must not rename the file.
TEST(RealPrompt, saveQuestionProposesAndSavesUnderTheFilesOwnName)
{
    // The attribute is saved so it can be put back at the end. The non-native dialog is needed so
    // its fileNameEdit child can be found and read.
    const bool wasNative = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        const char* filter;
        int filterIndex;
    } cases[] = {
        {"a b c.txt", "Wszystkie pliki (*.*)", 1},
        {"README", "Wszystkie pliki (*.*)", 1},
        {"strona.tar.gz", "Wszystkie pliki (*.*)", 1},
        {"zażółć.html", "Strony (*.htm *.html);;Wszystkie pliki (*.*)", 2},
        {"notes.txt", "Wszystkie pliki (*)", 1},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QString proposed, filterShown;
        bool seen = false;
        QTimer poll;
        // The timer fires inside the modal dialog's own event loop. The seen flag stops a later
        // tick from reading the dialog or pressing Return a second time.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = edit->text();
            filterShown = dialog->selectedNameFilter();
            // Return accepts the proposed name unchanged. The answer's path must then be the
            // folder plus the original name, such as "strona.tar.gz" or "README", with no
            // extension taken from the filter.
            Kit::key(dialog, Qt::Key_Return);
        });
        poll.start(20);
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Pobierz plik:");
        q.folder = folder.path();
        q.fileName = name;
        q.filter = QString::fromLatin1(c.filter);
        q.filterIndex = c.filterIndex;
        RealPrompt real;
        const auto answer = real.saveFile(nullptr, q);
        poll.stop();
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(proposed, name) << c.name;
        EXPECT_EQ(filterShown, qtFilterPart(q.filter, c.filterIndex)) << c.name;
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->path(), folder.filePath(name)) << c.name;
        EXPECT_EQ(answer->filterIndex, c.filterIndex) << c.name;
    }
    // Restores the attribute as it was, so later tests see the same dialog setting.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, wasNative);
}
