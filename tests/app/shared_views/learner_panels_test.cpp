/*
 * Builds the learner's panels and checks their texts, colours and states, and what they pass to
 * the views inside them. The panels get rich content, answers, action bars and the solution flow
 * by calling functions held in sharedViewFactories(), which SetUp() fills with stubs and
 * TearDown() empties. Several stubs note their arguments in fixture fields, so a test shows a
 * panel and then compares the notes. An empty list of notes matters as much as a full one, since
 * it proves that a panel fell back to its own notice.
 */
#include "app/shared_views/learner_panels.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "platform/ui/badge.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "shared_views_test.h"

#include <QEnterEvent>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;

// Minimal stand-ins for the views later subsystems register.
class LearnerPanelsTest : public SharedViewsTest {
protected:
    void SetUp() override {
        SharedViewsTest::SetUp();
        // The factories are shared by reference and not owned by the fixture, and some stubs
        // capture this. They must therefore be in place before a panel is built and be gone before
        // the fixture is.
        auto& factories = sharedViewFactories();
        factories.readonlyRichContent = [this](const QString& delta, bool readOnly, std::int64_t spectrumId,
                                           bool drillLinks) -> QWidget* {
            richCalls.push_back({delta, readOnly, spectrumId, drillLinks});
            auto* view = new QWidget();
            view->setObjectName(QStringLiteral("test-rich-content"));
            return view;
        };
        factories.readonlyDeltaViewer = [this](const QString& delta, bool flag) -> QWidget* {
            deltaCalls.push_back({delta, flag});
            return new platform::ui::Label(QStringLiteral("answer"));
        };
        factories.singleNextButton = [](const std::any& state, bool continueOnly) -> QWidget* {
            // The label text tells which value of the flag reached the factory, so a test can read
            // the choice off the screen.
            return new platform::ui::Label(continueOnly ? QStringLiteral("继续") : QStringLiteral("做对了，继续"));
        };
        factories.selfEvaluationBar = [](const std::any&) -> QWidget* {
            return new platform::ui::Label(QStringLiteral("掌握了 不太熟练 没掌握"));
        };
        factories.readonlySolutionFlowView = [this](const std::any& inputs) -> QWidget* {
            // The cast throws std::bad_any_cast for anything but an int, so a panel that wraps or
            // changes its input fails here.
            flowInputs = std::any_cast<int>(inputs);
            auto* view = new QWidget();
            view->setObjectName(QStringLiteral("test-flow-view"));
            return view;
        };
    }
    void TearDown() override {
        // Emptying the shared factories keeps stubs that point to this fixture from being called
        // by a later test.
        sharedViewFactories() = {};
        SharedViewsTest::TearDown();
    }
    // Holds the arguments of one rich content call in the factory's own order, so the braces in
    // the stub line up with the fields.
    struct RichCall {
        QString delta;
        bool readOnly;
        std::int64_t spectrumId;
        bool drillLinks;
    };
    std::vector<RichCall> richCalls;
    std::vector<std::pair<QString, bool>> deltaCalls;
    int flowInputs = 0;

    QStringList texts(QWidget* view) const {
        QStringList result;
        for (auto* label : view->findChildren<QLabel*>()) {
            // isVisibleTo() asks whether the label would show if the panel did, so labels hidden
            // inside the panel are left out whatever the state of the window. Empty labels are
            // skipped, which lets tests compare whole lists.
            if (label->isVisibleTo(view) && !label->text().isEmpty()) result.push_back(label->text());
        }
        return result;
    }
};

TEST_F(LearnerPanelsTest, ProblemContentSectionStates) {
    // Without content the second argument decides: false means that loading failed, true that it
    // is still going on. The 7 is the spectrum id, which must reach the rich content factory
    // unchanged.
    auto* failed = show(new ProblemContentSection(std::nullopt, false, 7));
    EXPECT_TRUE(texts(failed).contains(QStringLiteral("题目内容加载失败")));
    EXPECT_EQ(find(QStringLiteral("learning-problem-content-skeleton")), nullptr);

    show(new ProblemContentSection(std::nullopt, true, 7));
    auto* skeleton = find<SkeletonBar>(QStringLiteral("learning-problem-content-skeleton"));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->height(), 120);
    EXPECT_EQ(skeleton->radius(), 6);
    // The section keeps its title while the skeleton stands in for the content.
    EXPECT_TRUE(texts(window.get()).contains(QStringLiteral("题目内容")));

    show(new ProblemContentSection(QStringLiteral("[{\"insert\":\"题干\\n\"}]"), false, 7));
    // Exactly one call after three sections shows that neither the failed nor the loading one
    // asked for rich content.
    ASSERT_EQ(richCalls.size(), 1U);
    EXPECT_TRUE(richCalls[0].readOnly);
    EXPECT_TRUE(richCalls[0].drillLinks);
    EXPECT_EQ(richCalls[0].spectrumId, 7);
    EXPECT_NE(find(QStringLiteral("test-rich-content")), nullptr);
}

TEST_F(LearnerPanelsTest, ProblemIndexHeaderTable) {
    struct Case {
        int current;
        int total;
        QString label;
        QString badge;
        std::optional<int> progress;
    };
    // The bar counts in thousandths: 2 of 5 gives 400. For 7 of 5 it stops at 1000, though the
    // texts still say 7. A total of 0 has no ratio to show, so there is no bar at all, while label
    // and badge remain.
    for (const auto& c : {Case{2, 5, QStringLiteral("题目 2 / 5"), QStringLiteral("2/5"), 400},
                          Case{1, 0, QStringLiteral("题目 1 / 0"), QStringLiteral("1/0"), std::nullopt},
                          Case{7, 5, QStringLiteral("题目 7 / 5"), QStringLiteral("7/5"), 1000}}) {
        show(new ProblemIndexHeader(c.current, c.total));
        auto* label = find<platform::ui::Label>(QStringLiteral("problem-index-label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(label->effectiveColor(), platform::ui::withOpacity(theme().colors.foreground, 0.7));
        EXPECT_EQ(find<platform::ui::Badge>(QStringLiteral("problem-index-badge"))->text(), c.badge);
        auto* bar = find<QProgressBar>(QStringLiteral("problem-index-progress"));
        EXPECT_EQ(bar != nullptr, c.progress.has_value());
        if (bar != nullptr) EXPECT_EQ(bar->value(), *c.progress);
    }
}

TEST_F(LearnerPanelsTest, ActionSelectorPrefersContinueOnly) {
    // The second flag wins over the first: with both set the answer is continueOnly, and the first
    // alone gives selfEvaluate.
    EXPECT_EQ(learningActionOf(true, true), LearningAction::continueOnly);
    EXPECT_EQ(learningActionOf(true, false), LearningAction::selfEvaluate);
    EXPECT_EQ(learningActionOf(false, false), LearningAction::next);
    auto* both = show(new LearningActionSelector(std::any(1), true, true));
    // Comparing the whole list also proves that the self-evaluation bar is not shown beside the
    // button.
    EXPECT_EQ(texts(both), QStringList{QStringLiteral("继续")});
    auto* next = show(new LearningActionSelector(std::any(1), false, false));
    EXPECT_EQ(texts(next), QStringList{QStringLiteral("做对了，继续")});
}

TEST_F(LearnerPanelsTest, SectionLectureCardShowsContentOrItsNotice) {
    // Four kinds of nothing are tried: an empty list of operations, a null string, text that is
    // not JSON, and an insert of blanks and a line break. Each must lead to the notice, and bad
    // JSON must not escape as an error.
    for (const auto& empty : {QStringLiteral("[]"), QString(), QStringLiteral("{not json"),
                              QStringLiteral("[{\"insert\":\"  \\n\"}]")}) {
        auto* card = show(new SectionLectureCard(QStringLiteral("第一节"), empty, 3));
        EXPECT_TRUE(texts(card).contains(QStringLiteral("该精讲暂无可展示的内容。"))) << empty.toStdString();
        EXPECT_EQ(card->findChild<platform::ui::Badge*>()->text(), QStringLiteral("查阅"));
    }
    // None of the four reached the factory, so the single call counted below belongs to the card
    // with real content.
    EXPECT_TRUE(richCalls.empty());
    auto* card = show(new SectionLectureCard(QStringLiteral("第一节"), QStringLiteral("[{\"insert\":\"精讲\\n\"}]"), 3));
    EXPECT_TRUE(texts(card).contains(QStringLiteral("精讲内容")));
    ASSERT_EQ(richCalls.size(), 1U);
    // A lecture turns drill links off, whereas the problem section turns them on.
    EXPECT_FALSE(richCalls[0].drillLinks);
}

TEST_F(LearnerPanelsTest, FinalAnswerAndFlowEntryHandTheirInputsOn) {
    auto* answer = show(new FinalAnswerSection(QStringLiteral("[{\"insert\":\"x=1\\n\"}]")));
    EXPECT_TRUE(texts(answer).contains(QStringLiteral("最终答案")));
    ASSERT_EQ(deltaCalls.size(), 1U);
    EXPECT_TRUE(deltaCalls[0].second);

    auto* entry = show(new SolutionFlowEntryButton(std::any(42)), {400, 500});
    EXPECT_EQ(flowInputs, 42);
    auto* flow = find(QStringLiteral("test-flow-view"));
    ASSERT_NE(flow, nullptr);
    // With 500 to share, a height above 400 means that the flow takes the room left by the title
    // and does not stay at its size hint.
    EXPECT_GT(flow->height(), 400);
    // The stub flow view has no label in it, so the first one found is the entry's title.
    auto* title = entry->findChild<platform::ui::Label*>();
    EXPECT_EQ(title->text(), QStringLiteral("途衡"));
    EXPECT_EQ(title->effectiveStyle().weight, 500);
}

TEST_F(LearnerPanelsTest, LearningModeOptionLooksAndTaps) {
    int taps = 0;
    auto* option = show(new LearningModeOption({QStringLiteral("replay"), QStringLiteral("复习模式"),
                                                QStringLiteral("先复习再学习"), [&] { ++taps; }, true,
                                                QStringLiteral("推荐")}));
    // Enter and leave events are sent straight to the view, so the result does not hang on where
    // the real pointer is. sendEvent() returns after delivery, and the colour can be read at once.
    const auto hover = [](QWidget* view, bool inside) {
        if (inside) {
            QEnterEvent event({1, 1}, {1, 1}, {1, 1});
            QCoreApplication::sendEvent(view, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(view, &event);
        }
    };
    // Leaving first gives a known start, in case the window opened under the pointer.
    hover(option, false);
    EXPECT_EQ(option->backgroundColor(), platform::ui::withOpacity(theme().colors.primary, 0.07));
    hover(option, true);
    EXPECT_EQ(option->backgroundColor(), platform::ui::withOpacity(theme().colors.primary, 0.12));
    EXPECT_TRUE(texts(option).contains(QStringLiteral("复习模式")));
    EXPECT_EQ(option->findChild<platform::ui::Badge*>()->text(), QStringLiteral("推荐"));
    QTest::mouseClick(option, Qt::LeftButton);
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Return);
    // One tap comes from the mouse and one from the Return key, so the option works without a
    // pointer too.
    EXPECT_EQ(taps, 2);
    // This option has an empty callback, so it is only looked at, never clicked.
    auto* plain = show(new LearningModeOption({QStringLiteral("school"), QStringLiteral("普通学习"),
                                               QStringLiteral("按顺序学习"), {}, false, std::nullopt}));
    hover(plain, false);
    EXPECT_EQ(plain->backgroundColor(), theme().colors.background);
    hover(plain, true);
    EXPECT_EQ(plain->backgroundColor(), theme().colors.secondary);
    EXPECT_EQ(plain->findChild<platform::ui::Badge*>(), nullptr);
}

TEST_F(LearnerPanelsTest, SearchSkeletonHasSixDisabledTiles) {
    show(new SpectrumSearchSkeleton(), {480, 600});
    for (int i = 0; i < 6; ++i) {
        auto* tile = find<platform::ui::ListTile>(QStringLiteral("search-spectrum-skeleton-tile-%1").arg(i));
        ASSERT_NE(tile, nullptr) << i;
        EXPECT_FALSE(tile->isEnabled());
        QList<QSize> sizes;
        for (auto* bar : tile->findChildren<SkeletonBar*>()) sizes.push_back(bar->size());
        // The bars come in child order, so the comparison fixes their sequence as well as their
        // sizes.
        EXPECT_EQ(sizes, (QList<QSize>{{140, 14}, {200, 10}, {16, 14}}));
    }
    // Tile names count from 0, so a missing number 6 means that there are exactly six tiles in the
    // row.
    EXPECT_EQ(find(QStringLiteral("search-spectrum-skeleton-tile-6")), nullptr);
}

}  // namespace
}  // namespace app::shared_views
