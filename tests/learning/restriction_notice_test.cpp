/*
 * Checks the learning page's plain logic without opening a window: which restriction notice is
 * chosen, what the page state derives from its fields, and which options the page's providers
 * carry. The notice rules run as a table of inputs and expected labels through
 * restrictionNoticeFor. The state case starts from an empty state and changes it step by step, so
 * its checks depend on their order. The provider case compares each provider with the catalogue
 * entry of the same name. The tests share no state and can run in any order.
 */
#include "learning/page/learning_page_state.h"
#include "learning/page/restriction_notice.h"

#include <gtest/gtest.h>

namespace learning::page {
namespace {

using protocol::models::DegradeLevel;
using protocol::models::ErrorType;
using protocol::models::LearningMode;

// One row of the table: the four inputs of restrictionNoticeFor, then the labels expected for
// them.
struct NoticeCase {
    DegradeLevel level;
    std::optional<ErrorType> error;
    LearningMode mode;
    RestrictionScene scene;
    const char* title;
    const char* primary;
    const char* secondary;  // nullptr: none
};

TEST(RestrictionNotice, TheFirstMatchingRuleWins) {
    // The telling rows are those that several rules could claim. In the first, a locked account
    // also has too few credits, is in review and asks for the banner, yet the account title wins.
    // Among the last rows, depthLimit with the same error changes title between blockedDrillDown
    // and blockedShowAnswer, so there the scene decides.
    const NoticeCase cases[] = {
        // 1-2: the account's level over everything else.
        {DegradeLevel::locked, ErrorType::InsufficientCreditsError, LearningMode::review, RestrictionScene::banner, "账号受限", "我知道了", nullptr},
        {DegradeLevel::banned, std::nullopt, LearningMode::learn, RestrictionScene::blockedShowAnswer, "账号受限", "我知道了", nullptr},
        // 3: the banner, in any mode.
        {DegradeLevel::limited, std::nullopt, LearningMode::review, RestrictionScene::banner, "学习受限", "去复习", nullptr},
        // 4-6: review never asks the scene.
        {DegradeLevel::normal, ErrorType::InsufficientCreditsError, LearningMode::review, RestrictionScene::blockedDrillDown, "学习信用不足", "我知道了", nullptr},
        {DegradeLevel::depthLimit, std::nullopt, LearningMode::review, RestrictionScene::blockedShowAnswer, "下钻受限", "我知道了", nullptr},
        {DegradeLevel::limited, ErrorType::RiskControlBlockedError, LearningMode::review, RestrictionScene::blockedShowAnswer, "操作受限", "我知道了", nullptr},
        // 7-9.
        {DegradeLevel::normal, ErrorType::InsufficientCreditsError, LearningMode::learn, RestrictionScene::blockedShowAnswer, "学习信用不足", "去复习", "我知道了"},
        {DegradeLevel::depthLimit, ErrorType::RiskControlBlockedError, LearningMode::learn, RestrictionScene::blockedDrillDown, "探索受限", "去复习", "我知道了"},
        {DegradeLevel::depthLimit, ErrorType::RiskControlBlockedError, LearningMode::learn, RestrictionScene::blockedShowAnswer, "操作受限", "去复习", "我知道了"},
        {DegradeLevel::limited, ErrorType::RiskControlBlockedError, LearningMode::learn, RestrictionScene::blockedShowAnswer, "操作受限", "去复习", "我知道了"},
    };
    for (const auto& c : cases) {
        const auto notice = restrictionNoticeFor(c.level, c.error, c.mode, c.scene);
        // The rows have no names, so a failure is identified by the notice that was produced.
        SCOPED_TRACE(notice.toString().toStdString());
        EXPECT_EQ(notice.title, QString::fromUtf8(c.title));
        EXPECT_EQ(notice.primaryLabel, QString::fromUtf8(c.primary));
        // A null secondary must come back as no value, not as an empty label.
        EXPECT_EQ(notice.secondaryLabel, c.secondary ? std::optional(QString::fromUtf8(c.secondary)) : std::nullopt);
    }
    // The table holds no messages, and locked and banned share one title, so the wording for a ban
    // is checked separately.
    EXPECT_EQ(restrictionNoticeFor(DegradeLevel::banned, std::nullopt, LearningMode::learn, RestrictionScene::banner).message,
              QStringLiteral("账号已封禁，请联系客服。"));
}

TEST(LearningPageState, DerivedValuesSnapshotDepthAndTextForm) {
    auto state = emptyLearningState(7);
    EXPECT_FALSE(state.currentProblem());
    EXPECT_FALSE(state.hasNextProblem());
    // An empty stack gives depth 1, while the two entries below give 2, so the depth is not simply
    // the size of the stack.
    EXPECT_EQ(snapshotOf(state).sourceStackDepth, 1);
    state.currentNode = protocol::models::ViewerNodeView::create(
        {.nodeToken = QStringLiteral("n"), .title = QStringLiteral("t"), .contentDelta = QString(),
         .drillOptions = std::vector<protocol::models::Ptr<protocol::models::ChildOption>>{},
         .problemTokens = std::vector<QString>{}});
    // A node without problems is on its last problem.
    EXPECT_FALSE(state.currentProblem());
    EXPECT_FALSE(state.hasNextProblem());
    state.learningStack = {QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(snapshotOf(state).sourceStackDepth, 2);
    // Only the start is compared; it ties the 7 passed in above to learningSpectrumId.
    EXPECT_TRUE(state.toString().startsWith(QStringLiteral("LearningPageState(learningSpectrumId: 7, currentNode: ")));
    // The monotonic entry time is no part of equality.
    auto other = state;
    other.nodeEnteredAt = std::chrono::milliseconds(5);
    EXPECT_EQ(state, other);
}

}  // namespace
}  // namespace learning::page

#include "app/state/provider_catalogue.h"
#include "learning/page/learning_access.h"
#include "learning/page/learning_page_notifier.h"

namespace learning::page {
namespace {

// The provider's own name is the lookup key, so a lifetime or retry changed on one side only makes
// this fail with that name.
TEST(LearningProviders, CarryTheOptionsOfTheirCatalogueLine) {
    const platform::state::detail::ProviderCore* cores[] = {learningPageProvider.id().core.get(),
                                                            viewerClientProvider.id().core.get()};
    for (const auto* core : cores) {
        const auto name = core->name.toStdString();
        const auto options = app::state::catalogueOptions(name);
        EXPECT_EQ(core->options.lifetime, options.lifetime) << name;
        EXPECT_EQ(core->options.retry, options.retry) << name;
    }
}

}  // namespace
}  // namespace learning::page
