/*
 * Runs WidgetLearningPrompts against a real window and checks what its dialogs show and what they
 * answer. Each prompt is a coroutine that ends only when its dialog closes, so answerOf() starts
 * it detached, waits for the dialog to come up, lets the test act on it and then collects the
 * answer. The tests press buttons by their label, or close the route directly to stand for a tap
 * outside. Along the way the dialogs are rendered in both brightnesses.
 */
#include "../account/pages/pages_fixture.h"

#include "learning/page/widget_learning_prompts.h"
#include "protocol/models/solution_flow.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"

#include <QTest>

#include <gtest/gtest.h>

namespace learning::page {
namespace {

namespace models = protocol::models;

class LearningPromptsTest : public account_pages_testing::PagesTest {
protected:
    // The view is shown before the prompts are built on it, and both come after the base SetUp,
    // which the shown window belongs to.
    void SetUp() override {
        PagesTest::SetUp();
        view = show(new QWidget);
        prompts = std::make_shared<WidgetLearningPrompts>(view);
    }
    void TearDown() override {
        // A failed test can leave its dialog open. Its route is closed and given time to go before
        // the base class tears down the window under it.
        for (auto* route : host->modalRoutes()) route->close();
        QTest::qWait(200);
        PagesTest::TearDown();
    }

    // Gives null when no modal route comes up in time, and also when the top route's content is
    // not a Dialog, as with a full page. Callers have to check before using it.
    platform::ui::Dialog* topDialog() {
        if (!waitUntil([&] { return host->topModal() != nullptr; })) return nullptr;
        QTest::qWait(200);  // the route's fade-in
        return qobject_cast<platform::ui::Dialog*>(host->topModal()->content());
    }
    // Keeps the order of the dialog's actions, so a comparison with a QStringList checks the order
    // of the buttons as well. Actions that are not Buttons are left out.
    QStringList buttonLabels(platform::ui::Dialog* dialog) {
        QStringList labels;
        for (auto* action : dialog->actions())
            if (auto* button = qobject_cast<platform::ui::Button*>(action)) labels << button->text();
        return labels;
    }
    // Renders the window in light and dark.
    void renderBoth(const QString& name) {
        // Dark comes last and is not undone, so whatever follows in the same test runs with the
        // dark theme.
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            QTest::qWait(50);
            // The name "restriction_rule1" gives "learning_restriction_rule1_light" and then
            // "learning_restriction_rule1_dark".
            account_pages_testing::render(*scope, QStringLiteral("learning_%1_%2")
                                                      .arg(name, brightness == platform::ui::Brightness::dark
                                                                     ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
        }
    }
    // Presses the dialog's button of `label`.
    void press(platform::ui::Dialog* dialog, const QString& label) {
        // The first button with the label is clicked. Without a match the failure is recorded but
        // the test goes on with the dialog still open, so a waiting answerOf() then runs out its
        // wait and returns nothing.
        for (auto* action : dialog->actions())
            if (auto* button = qobject_cast<platform::ui::Button*>(action); button && button->text() == label) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
    template <class T>
    std::optional<T> answerOf(QCoro::Task<T> task, const std::function<void(platform::ui::Dialog*)>& act) {
        // Empty means that the prompt has not answered. When T is itself an optional there are two
        // levels: an outer value holding an empty inner one is a dialog that was closed without a
        // button.
        std::optional<T> result;
        // The lambda captures nothing and takes the task as a parameter, because parameters are
        // kept in the coroutine's frame while captures would be gone with the lambda. The answer
        // is written through the reference into the local above.
        auto wrapper = [](QCoro::Task<T> inner, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(inner); };
        platform::async::startDetached(wrapper(std::move(task), result));
        auto* dialog = topDialog();
        if (!dialog) return std::nullopt;
        act(dialog);
        // The outcome of the wait is not checked here: after a timeout the returned optional is
        // simply empty and the caller's comparison fails.
        waitUntil([&] { return result.has_value(); });
        return result;
    }

    QWidget* view = nullptr;
    std::shared_ptr<WidgetLearningPrompts> prompts;
};

TEST_F(LearningPromptsTest, TheRestrictionDialogListsItsButtonsAndAnswersThePressedOne) {
    // A locked level without an error type leads to a notice with a single button. The second
    // notice below has a normal level and a credit error, and offers the review too.
    const auto one = restrictionNoticeFor(models::DegradeLevel::locked, std::nullopt, models::LearningMode::learn,
                                          RestrictionScene::blockedDrillDown);
    const auto pressed = answerOf(prompts->showRestrictionDialog(one), [&](platform::ui::Dialog* dialog) {
        EXPECT_EQ(buttonLabels(dialog), QStringList{QStringLiteral("我知道了")});
        renderBoth(QStringLiteral("restriction_rule1"));
        press(dialog, QStringLiteral("我知道了"));
    });
    // The expected value is wrapped twice: the prompt did answer, and its answer was this button.
    EXPECT_EQ(pressed, std::optional<std::optional<QString>>(QStringLiteral("我知道了")));

    const auto two = restrictionNoticeFor(models::DegradeLevel::normal, models::ErrorType::InsufficientCreditsError,
                                          models::LearningMode::learn, RestrictionScene::blockedShowAnswer);
    const auto review = answerOf(prompts->showRestrictionDialog(two), [&](platform::ui::Dialog* dialog) {
        EXPECT_EQ(buttonLabels(dialog), (QStringList{QStringLiteral("我知道了"), QStringLiteral("去复习")}));
        renderBoth(QStringLiteral("restriction_rule7"));
        press(dialog, QStringLiteral("去复习"));
    });
    EXPECT_EQ(review, std::optional<std::optional<QString>>(QStringLiteral("去复习")));

    // A tap outside closes it with no button.
    const auto outside = answerOf(prompts->showRestrictionDialog(two), [&](platform::ui::Dialog*) {
        // close() would work on any route, so the option is checked separately to show that a real
        // tap on the barrier may close this dialog.
        EXPECT_TRUE(host->topModal()->options().barrierDismissible);
        host->topModal()->close();
    });
    // The outer value must exist before the inner one is looked at, hence the assertion instead of
    // an expectation.
    ASSERT_TRUE(outside.has_value());
    EXPECT_FALSE(outside->has_value());
}

TEST_F(LearningPromptsTest, TheCompletionDialogsAnswerYesOnlyForTheirPrimaryButton) {
    const auto start = answerOf(prompts->askStartChallenge(), [&](platform::ui::Dialog* dialog) {
        EXPECT_EQ(buttonLabels(dialog), (QStringList{QStringLiteral("返回"), QStringLiteral("开始挑战")}));
        EXPECT_EQ(dialog->descriptionLabel()->text(),
                  QStringLiteral("恭喜！您已学习完所有内容。\n\n建议使用挑战模式进行巩固练习，快速发现知识盲区。"));
        renderBoth(QStringLiteral("start_challenge"));
        press(dialog, QStringLiteral("开始挑战"));
    });
    EXPECT_EQ(start, std::optional(true));
    const auto back = answerOf(prompts->askStartChallenge(),
                               [&](platform::ui::Dialog* dialog) { press(dialog, QStringLiteral("返回")); });
    EXPECT_EQ(back, std::optional(false));
    // A dialog closed without a button answers false, not an empty value, so callers need no third
    // case beside yes and no.
    const auto outside = answerOf(prompts->askResetChallenge(), [&](platform::ui::Dialog*) { host->topModal()->close(); });
    EXPECT_EQ(outside, std::optional(false));

    const auto reset = answerOf(prompts->askResetChallenge(), [&](platform::ui::Dialog* dialog) {
        EXPECT_EQ(buttonLabels(dialog), (QStringList{QStringLiteral("取消"), QStringLiteral("重置")}));
        renderBoth(QStringLiteral("challenge_completed"));
        press(dialog, QStringLiteral("重置"));
    });
    EXPECT_EQ(reset, std::optional(true));

    bool closed = false;
    // This prompt yields no value for answerOf() to store, so a flag marks its end. The shared
    // pointer is passed by value and keeps the prompts alive in the coroutine's frame.
    auto wait = [](std::shared_ptr<WidgetLearningPrompts> p, bool& out) -> QCoro::Task<> {
        co_await p->showLearningCompleted(true);
        out = true;
    };
    platform::async::startDetached(wait(prompts, closed));
    auto* dialog = topDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("恭喜！您已完成所有复习内容。"));
    EXPECT_EQ(buttonLabels(dialog), QStringList{QStringLiteral("确定")});
    // Unlike the restriction notice, this dialog cannot be closed by a tap outside.
    EXPECT_FALSE(host->topModal()->options().barrierDismissible);
    renderBoth(QStringLiteral("review_completed"));
    press(dialog, QStringLiteral("确定"));
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(LearningPromptsTest, TheSectionPageShowsTheLectureOverThePage) {
    const auto section = models::ViewerNodeView::create(
        {.nodeToken = QStringLiteral("s1"),
         .kind = models::ServerNodeKind::section,
         .title = QStringLiteral("牛顿运动定律"),
         .contentDelta = QStringLiteral("{\"ops\":[{\"insert\":\"本节梳理牛顿运动定律的核心规律与典型题。\\n\"}]}"),
         .drillOptions = std::vector<models::Ptr<models::ChildOption>>{},
         .problemTokens = std::vector<QString>{}});
    // Nothing is awaited here, so the test has to wait for the route itself. The pause after it
    // lets the transition finish, since the geometry is compared with the full size of the host.
    prompts->openSectionPage(section, 8101);
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }));
    QTest::qWait(250);
    EXPECT_EQ(host->topModal()->contentGeometry().size(), host->size());
    renderBoth(QStringLiteral("section_page"));
}

}  // namespace
}  // namespace learning::page
