#include "platform/ui/prompt.h"
#include "platform/ui/scriptedprompt.h"
#include "tests/support/kit.h"

#include <gtest/gtest-spi.h>

TEST(ScriptedPrompt, answersInOrderAndRecordsEveryQuestion)
{
    Kit::prompt().expect("Pytanie:", QMessageBox::No, "zapisać");
    Kit::prompt().expect("Zapisz jako szablon:", QStringLiteral("nowy"));
    Kit::prompt().expect("Nazwa:", ScriptedPrompt::NoAnswer {});
    Kit::prompt().expectFile("Otwórz dokument:", "/tmp/a.html", 2);

    Prompt& p = Prompt::instance();
    EXPECT_EQ(p.yesNoCancel(nullptr, "Pytanie:", "Czy zapisać zmiany?"), QMessageBox::No);
    EXPECT_EQ(p.inputText(nullptr, "Zapisz jako szablon:", "Wprowadź nazwę"), QStringLiteral("nowy"));
    // Cancel is no answer, distinct from an empty text.
    EXPECT_EQ(p.inputText(nullptr, "Nazwa:", "x"), std::nullopt);
    int filter = 0;
    EXPECT_EQ(p.openFile(nullptr, {"Otwórz dokument:", "/tmp", {}, "*.html", 1, {}}, &filter), QStringLiteral("/tmp/a.html"));
    EXPECT_EQ(filter, 2);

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
    EXPECT_EQ(answer, QMessageBox::Cancel);
    EXPECT_NONFATAL_FAILURE(text = Prompt::instance().inputText(nullptr, "Nazwa:", "?"), "Unscripted input");
    EXPECT_EQ(text, std::nullopt);
}

TEST(ScriptedPrompt, questionOutOfOrderIsReported)
{
    ScriptedPrompt local([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    local.expect("Pierwsze:", QMessageBox::Yes);
    EXPECT_NONFATAL_FAILURE(local.message(nullptr, "Drugie:", "t", QMessageBox::Yes | QMessageBox::No,
                                          Prompt::Icon::Question, QMessageBox::NoButton),
                            "next expected: \"Pierwsze:\"");
    EXPECT_EQ(local.pending(), QStringList {"Pierwsze:"});
}
