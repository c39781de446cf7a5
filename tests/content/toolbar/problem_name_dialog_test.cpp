// The problem name: the 30-character rule in grapheme clusters, the title
// and counter texts, and the dialog's one save, its cancel and Escape.
#include "content/toolbar/problem_name_dialog.h"
#include "content/toolbar/problem_name_rules.h"
#include "platform/async/unawaited.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"

#include "program_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

// Checks the 30-character limit first on plain functions, then through a real dialog in a program
// window. The fixture's open() starts the dialog coroutine detached, so a test can drive the
// widgets while the coroutine waits for an answer. The save callback adds to saved, and the
// coroutine's end fills result. A test therefore calls waitClosed() before it reads either of
// them.
const QString kEmoji = QStringLiteral("👍🏽");  // a surrogate pair and a modifier: one character

QString repeated(const QString& unit, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

TEST(ProblemNameRules, CharactersAreGraphemeClusters) {
    // Each of these emoji takes four UTF-16 units, so the text has a QString size of 120 but
    // counts as 30.
    EXPECT_EQ(graphemeCount(repeated(kEmoji, 30)), 30);
    EXPECT_EQ(graphemeCount(QStringLiteral("e\u0301")), 1);
    EXPECT_EQ(firstGraphemes(repeated(kEmoji, 3), 2), repeated(kEmoji, 2));
    // A limit past the end gives the text back unchanged.
    EXPECT_EQ(firstGraphemes(QStringLiteral("ab"), 5), QStringLiteral("ab"));
}

TEST(ProblemNameRules, TitlesAndCounters) {
    // The index counts from zero, so 2 reads as 3. A missing name and an empty one both fall back
    // to the number.
    EXPECT_EQ(problemNameTitle(std::nullopt, 2), QStringLiteral("题目名称 · 题目 3"));
    EXPECT_EQ(problemNameTitle(QString(), 0), QStringLiteral("题目名称 · 题目 1"));
    // A name that is not empty is shown with its spaces untrimmed.
    EXPECT_EQ(problemNameTitle(QStringLiteral(" 受力 "), 0), QStringLiteral("题目名称 ·  受力 "));
    const QString long35 = repeated(QStringLiteral("长"), 35);
    const struct {
        // The name the dialog opened with. Once it is over 30, the notice stays whatever is typed:
        // the last row empties the field and still expects it.
        QString initial;
        QString current;
        ProblemNameCounter expected;
    } cases[] = {
        {QString(), QString(), {QStringLiteral("0 / 30"), false}},
        {QString(), repeated(QStringLiteral("字"), 12), {QStringLiteral("12 / 30"), false}},
        {QString(), repeated(QStringLiteral("字"), 30), {QStringLiteral("已达 30 字上限"), true}},
        {QString(), repeated(kEmoji, 29), {QStringLiteral("29 / 30"), false}},
        {long35, long35, {QStringLiteral("当前名称已超过 30 字，确认后将按原样保存"), true}},
        {long35, QString(), {QStringLiteral("当前名称已超过 30 字，确认后将按原样保存"), true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        EXPECT_EQ(problemNameCounter(c.initial, c.current), c.expected);
    }
}

TEST(ProblemNameRules, TheFormatterKeepsTheFirstThirtyCharacters) {
    // No value means the text fits and needs no edit.
    EXPECT_EQ(ProblemNameLengthFormatter::format(repeated(QStringLiteral("字"), 30)), std::nullopt);
    const QString forty = repeated(QStringLiteral("四"), 40);
    EXPECT_EQ(ProblemNameLengthFormatter::format(forty), (ProblemNameEdit{forty.left(30), 30}));
    const QString emoji = repeated(kEmoji, 31);
    // The number beside the text counts UTF-16 units, not characters: 30 kept emoji of four units
    // each give 120.
    EXPECT_EQ(ProblemNameLengthFormatter::format(emoji), (ProblemNameEdit{repeated(kEmoji, 30), int(kEmoji.size()) * 30}));
}

class ProblemNameDialogTest : public ::testing::Test {
protected:
    ProblemNameDialog* open(std::optional<QString> name, int index) {
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine's frame, while captures would die with the temporary closure at the first
        // suspension.
        platform::async::startDetached([](QWidget* host, std::optional<QString> name, int index,
                                          ProblemNameSave save, std::shared_ptr<std::optional<std::optional<bool>>> out)
                                           -> QCoro::Task<> {
            *out = co_await showProblemNameDialog(host, std::move(name), index, std::move(save));
        }(window.host, std::move(name), index, [this](const QString& name) {
              saved.push_back(name);
              return true;
          }, result));
        return window.waitFor<ProblemNameDialog>();
    }
    // Polls for up to 100 × 20 ms, about two seconds. qWait runs the event loop, without which the
    // coroutine could not resume. On a timeout it returns without failing the test itself.
    void waitClosed() {
        for (int i = 0; i < 100 && !result->has_value(); ++i) QTest::qWait(20);
    }

    testing_support::ProgramWindow window{{720, 420}};
    std::vector<QString> saved;
    // The outer optional is empty until the coroutine ends; the inner one is the dialog's answer.
    // It is shared because the detached coroutine holds it too and may outlive the fixture.
    std::shared_ptr<std::optional<std::optional<bool>>> result = std::make_shared<std::optional<std::optional<bool>>>();
};

TEST_F(ProblemNameDialogTest, TypingStopsAtThirtyAndAConfirmSavesOnce) {
    auto* dialog = open(std::nullopt, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("题目名称 · 题目 3"));
    EXPECT_EQ(dialog->form()->counter()->text(), QStringLiteral("0 / 30"));
    window.render(QStringLiteral("problem-name-count"));
    auto* edit = dialog->form()->field()->lineEdit();
    edit->setFocus();
    // The last letter differs from the rest, so the checks below can tell which character was
    // dropped.
    QTest::keyClicks(edit, repeated(QStringLiteral("a"), 29) + QStringLiteral("b"));
    EXPECT_EQ(dialog->form()->counter()->text(), QStringLiteral("已达 30 字上限"));
    window.render(QStringLiteral("problem-name-limit"));
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(edit->text(), repeated(QStringLiteral("a"), 29) + QStringLiteral("b"));
    EXPECT_EQ(edit->cursorPosition(), 30);
    // A character typed inside: the last one drops off.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("z"));
    EXPECT_EQ(edit->text(), QStringLiteral("z") + repeated(QStringLiteral("a"), 29));
    // The cursor lands at the end of the cut text, not behind the typed letter at 1.
    EXPECT_EQ(edit->cursorPosition(), 30);

    dialog->confirm();
    // The second confirm follows with no wait between, and must not add a second entry to saved.
    dialog->confirm();
    waitClosed();
    EXPECT_EQ(saved, (std::vector<QString>{QStringLiteral("z") + repeated(QStringLiteral("a"), 29)}));
    EXPECT_EQ(*result, std::optional<bool>(true));
}

TEST_F(ProblemNameDialogTest, ALongStoredNameIsSavedWholeWhenConfirmedUntouched) {
    const QString long35 = repeated(QStringLiteral("长"), 35);
    auto* dialog = open(long35, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->form()->counter()->text(), QStringLiteral("当前名称已超过 30 字，确认后将按原样保存"));
    window.render(QStringLiteral("problem-name-over"));
    // Return comes with no edit before it, so the length limit never cuts the 35 characters.
    QTest::keyClick(dialog->form()->field()->lineEdit(), Qt::Key_Return);
    waitClosed();
    EXPECT_EQ(saved, (std::vector<QString>{long35}));
}

TEST_F(ProblemNameDialogTest, EscapeCancelsWithoutSaving) {
    auto* dialog = open(QStringLiteral("受力分析"), 0);
    ASSERT_NE(dialog, nullptr);
    QTest::qWait(50);
    // The field now differs from the stored name, so the empty saved below shows that Escape drops
    // the edit.
    QTest::keyClicks(dialog->form()->field()->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(dialog->form()->field()->lineEdit(), Qt::Key_Escape);
    waitClosed();
    EXPECT_TRUE(saved.empty());
    // A result that was never filled fails here too, which tells a cancel from a dialog that did
    // not close.
    EXPECT_EQ(*result, std::optional<bool>(false));
}

}  // namespace
}  // namespace content::toolbar
