// The learning page's views over the engine, against the test server's
// learning model with the seeded physics spectrum: the picker, the gate, the
// problem view's answer panel and next-step controls, and the reader list.
#include "../account/pages/pages_fixture.h"

#include "app/router/learning_screen.h"
#include "app/router/route_learning_access_id_provider.h"
#include "platform/router/page_host.h"
#include "platform/router/route_state.h"
#include "platform/router/router.h"
#include "app/shared_views/learner_panels.h"
#include "app/shared_views/small_shared_views.h"
#include "content/tables/install_content_tables.h"
#include "learning/page/install_learning_views.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "learning/page/learning_access.h"
#include "learning/page/learning_back_button.h"
#include "learning/page/learning_controls.h"
#include "learning/page/learning_mode_picker.h"
#include "learning/page/learning_page_body.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/learning_problem_view.h"
#include "learning/page/reader_spectrum_list.h"
#include "learning/page/widget_learning_prompts.h"
#include "app/media/player_provider.h"
#include "app/shared_views/status_banner.h"
#include "content/embeds/video_player_view.h"
#include "content/format/media_references.h"
#include "content/format/node_reference_embed.h"
#include "learning/views/reader_nodes_embed_builder.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_editor.h"
#include "learning/views/table_image_runs.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "learning/views/spectrum_card.h"
#include "platform/json/json.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/learning_model.h"
#include "community/feedback/report_more_actions_button.h"
#include "app/shared_views/video_playback_controls.h"
#include "help_video_clip.h"
#include "protocol/models/reports_crashes.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace learning::page {
namespace {

namespace models = protocol::models;

const QString kReader = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302");
constexpr std::int64_t kAccess = 8101;

// Drives the page through its widgets: a test clicks what is visible and reads the provider's
// state to learn what came of it. addPhysicsAccess() comes before openBody(), and waitIdle()
// stands between a click and the next look at the page.
class LearningPageViewsTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // What the program installs before the reader screens: tables and the flow view.
        content::tables::installContentTables();
        solution_flow::clues::installSolutionFlowViews();
        installLearning();
        installLearningViews();
        learning = std::make_unique<testing_support::LearningModel>(model, testing_support::LearningModel::Options{});
        learning->install(server);
        signInUser(QStringLiteral("tok-reader"), kReader);
        // The fixed size makes layouts and rendered images repeatable; a test that needs the
        // content to overflow makes the scope smaller itself.
        scope->resize(900, 900);
    }
    void TearDown() override {
        // Open dialogs are closed first and given time to end. An empty widget then takes the
        // page's place, so that the page's views are out of the way before the model and the base
        // fixture go.
        for (auto* route : host->modalRoutes()) route->close();
        QTest::qWait(100);
        keep.reset();
        host->setChild(new QWidget);
        QTest::qWait(50);
        learning.reset();
        PagesTest::TearDown();
    }

    void addPhysicsAccess(std::int64_t accessId = kAccess) {
        const auto physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(kReader)});
        learning->addAccess(accessId, kReader, physics.editSpectrum->spectrum());
    }

    // Opens kAccess and no other id. The body is shown while the provider may still be loading, so
    // it also has to get from its loading look to the loaded one; the processEvents() call lets
    // that rebuild happen before the test searches for widgets.
    LearningPageBody* openBody() {
        container->read(app::router::routeLearningAccessIdProvider.notifier())->set(kAccess);
        keep = container->listen(learningPageProvider, [](const auto&) {});
        auto* body = show(new LearningPageBody(*container));
        EXPECT_TRUE(waitUntil([&] { return !container->read(learningPageProvider).isLoading(); }, 10000));
        QCoreApplication::processEvents();
        return body;
    }
    LearningPageState now() { return *container->read(learningPageProvider.notifier())->current(); }
    // The state turns idle before the widgets have caught up, so a success is followed by 30 ms
    // for rebuilding. The comma expression then yields true; after a timeout, && skips the pause
    // and the result is false.
    bool waitIdle() {
        return waitUntil([&] { return !now().isLoading; }, 10000) && (QTest::qWait(30), true);
    }

    // The text must match exactly. Hidden buttons are passed over, and null means that no visible
    // button has this text, which some tests expect.
    platform::ui::Button* button(QWidget* root, const QString& text) {
        for (auto* candidate : root->findChildren<platform::ui::Button*>())
            if (candidate->text() == text && candidate->isVisible()) return candidate;
        return nullptr;
    }
    // Options are numbered in the order of the child widgets: 0 is review and 1 is normal
    // learning. An index past the end gives null.
    app::shared_views::LearningModeOption* option(QWidget* root, int index) {
        auto options = root->findChildren<app::shared_views::LearningModeOption*>();
        return index < options.size() ? options[index] : nullptr;
    }
    // Renders the scope in light and then in dark, under names such as "learning_page_gate_dark".
    // The pause lets the views take on the new colours, and the usual render theme is put back at
    // the end so that later steps don't run in dark.
    void renderBoth(const QString& name) {
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            QTest::qWait(60);
            account_pages_testing::render(*scope, QStringLiteral("learning_page_%1_%2")
                                                      .arg(name, brightness == platform::ui::Brightness::dark
                                                                     ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
        }
        theme->setTheme(account_testing::renderTheme());
    }

    // Presses what the page offers (the gate, "核对答案", "不太熟练", "继续")
    // until `done` holds.
    template <class Done>
    bool pressUntil(QWidget* body, Done done) {
        // Turns without a press count towards the 120 as well, so a page that offers nothing ends
        // the loop instead of hanging the test.
        for (int presses = 0; presses < 120; ++presses) {
            if (!waitIdle()) return false;
            // Tested before pressing, so nothing is clicked once the goal is reached; one click
            // too many would carry the reader past it.
            if (done()) return true;
            bool pressed = false;
            // The order is a priority: the first visible and enabled button is clicked, and the
            // search starts over on the rebuilt page. Hence the answer is opened before the grade
            // is given.
            for (const char* label : {"开始学习本板块", "核对答案", "不太熟练", "继续"}) {
                auto* candidate = button(body, QString::fromUtf8(label));
                if (!candidate || !candidate->isEnabled()) continue;
                candidate->click();
                pressed = true;
                break;
            }
            // With nothing to press, the buttons may still be on their way, so the loop waits a
            // little and looks again.
            if (!pressed) QTest::qWait(50);
            QCoreApplication::processEvents();
        }
        // The last turn may have pressed a button, so the goal is tested once more.
        return done();
    }
    QString titleNow() { return now().currentNode ? now().currentNode->title() : QString(); }

    std::unique_ptr<testing_support::LearningModel> learning;
    std::optional<platform::state::Subscription> keep;
};

TEST_F(LearningPageViewsTest, ThePickerRecommendsReviewAndNormalLearningWalksThroughTheGateToAnAnswer) {
    addPhysicsAccess();
    auto* body = openBody();
    ASSERT_NE(body->findChild<LearningModePicker*>(), nullptr);
    auto* review = option(body, 0);
    ASSERT_NE(review, nullptr);
    auto* reviewTitle = review->findChild<platform::ui::Label*>();
    ASSERT_NE(reviewTitle, nullptr);
    EXPECT_EQ(reviewTitle->text(), QStringLiteral("复习模式"));
    EXPECT_NE(review->findChild<platform::ui::Badge*>(), nullptr) << "the review card carries its badge";
    // The badge marks the recommended option, so the second card must not have one.
    EXPECT_EQ(option(body, 1)->findChild<platform::ui::Badge*>(), nullptr);
    // The header's report menu names the spectrum being learned, once the
    // reader's accesses have loaded.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* report = body->findChild<community::feedback::ReportMoreActionsButton*>();
            return report && report->target().title != QStringLiteral("未命名题谱");
        },
        10000));
    // The button is looked up again after the wait, since the header may have been rebuilt in the
    // meantime.
    const auto target = body->findChild<community::feedback::ReportMoreActionsButton*>()->target();
    EXPECT_EQ(target.type, protocol::models::UgcReportTargetType::learningSpectrum);
    EXPECT_EQ(target.intId, now().learningSpectrumId);
    EXPECT_EQ(target.path, QStringLiteral("learningPage"));
    // Learning has not started, so the report points at the spectrum and names no node.
    EXPECT_FALSE(target.nodeId);
    renderBoth(QStringLiteral("picker"));

    // "普通学习": the first directory's gate, then its first problem.
    QTest::mouseClick(option(body, 1), Qt::LeftButton);
    // Learning can begin at a node or at a gate, so the wait takes either; which of them it was is
    // asserted once the page is idle.
    ASSERT_TRUE(waitUntil([&] { return now().currentNode || now().pendingDirectoryGate; }, 10000));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(now().pendingDirectoryGate) << "the seeded spectrum opens on a directory";
    auto* start = button(body, QStringLiteral("开始学习本板块"));
    ASSERT_NE(start, nullptr);
    renderBoth(QStringLiteral("gate"));
    start->click();
    ASSERT_TRUE(waitUntil([&] { return !now().pendingDirectoryGate && now().currentNode; }, 10000));
    ASSERT_TRUE(waitIdle());
    // The problem's content can arrive after its node, so it has a wait of its own before the view
    // is searched for.
    ASSERT_TRUE(waitUntil([&] { return now().currentProblemContent != nullptr; }, 10000));
    QTest::qWait(50);
    auto* view = body->findChild<LearningProblemView*>();
    ASSERT_NE(view, nullptr);
    renderBoth(QStringLiteral("problem"));

    // The self-evaluation row (or "核对答案" first, for a meaningful answer).
    if (auto* check = button(body, QStringLiteral("核对答案"))) {
        check->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->answerExpanded());
    }
    auto* unsure = button(body, QStringLiteral("不太熟练"));
    ASSERT_NE(unsure, nullptr);
    unsure->click();
    ASSERT_TRUE(waitUntil([&] { return now().isShowAnswer; }, 10000));
    ASSERT_TRUE(waitIdle());
    renderBoth(QStringLiteral("answer"));
    // The answer shown with a pending draft: "继续" moves on.
    auto* next = button(body, QStringLiteral("继续"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    // A copy of the state from before the click, to measure the move against.
    const auto before = now();
    next->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            // Moving on can show in three ways: another problem of the same node, another node, or
            // the gate of a new directory. In each case the answer must be closed again.
            const auto state = now();
            return !state.isShowAnswer && (state.currentProblemIndex != before.currentProblemIndex ||
                                           state.currentNode != before.currentNode || state.pendingDirectoryGate);
        },
        10000));
}

TEST_F(LearningPageViewsTest, ANodeOfSeveralProblemsIsLearnedProblemByProblemThroughThePage) {
    addPhysicsAccess();
    auto* body = openBody();
    QTest::mouseClick(option(body, 1), Qt::LeftButton);  // "普通学习"
    // Holds when the problem is ready to be worked on: its content is there and its answer is
    // still closed. Without the last condition, a problem already graded would pass as well.
    const auto atProblem = [&](const QString& title, int index) {
        const auto state = now();
        return titleNow() == title && state.currentProblemIndex == index && state.currentProblemContent &&
               !state.isShowAnswer;
    };
    // The label is searched for at each call because the page is rebuilt between problems; an
    // empty string means it is not there yet.
    const auto headerText = [&] {
        auto* label = body->findChild<platform::ui::Label*>(QStringLiteral("problem-index-label"));
        return label ? label->text() : QString();
    };
    // Searches all read-only content inside the body, so the words must be ones that no other part
    // of the page shows.
    const auto stemHasText = [&](const QString& words) {
        for (auto* content : body->findChildren<learning::views::ReadonlyRichContent*>())
            if (content->documentView() && content->documentView()->editor()->toPlainText().contains(words)) return true;
        return false;
    };
    // The first five nodes hold one problem each; 例6 holds two.
    const QString sixth = QStringLiteral("牛顿运动定律 例6");
    ASSERT_TRUE(pressUntil(body, [&] { return atProblem(sixth, 0); })) << titleNow().toStdString();
    ASSERT_EQ(now().currentNode->problemTokens().size(), 2u);
    // The header follows the state with a delay, so its text is waited for instead of being
    // compared at once.
    ASSERT_TRUE(waitUntil([&] { return headerText() == QStringLiteral("题目 1 / 2"); }, 10000)) << headerText().toStdString();
    renderBoth(QStringLiteral("several_problems"));

    // "不太熟练" then "继续" stays in the node: its second problem.
    ASSERT_TRUE(pressUntil(body, [&] { return atProblem(sixth, 1); }));
    ASSERT_TRUE(waitUntil([&] { return headerText() == QStringLiteral("题目 2 / 2"); }, 10000)) << headerText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return stemHasText(QStringLiteral("第6题·变式1")); }, 10000));
    // Its references reach the reader as chips by token: the section and the
    // problem before to drill into, the directory locked.
    std::vector<std::pair<std::string, std::string>> chips;
    // Reads the references from the content itself, before looking at widgets. The delta may be a
    // bare array or an object with "ops", and the loop takes both.
    const auto ops = platform::json::parse(now().currentProblemContent->contentDelta().toStdString());
    for (const auto& op : ops.is_object() ? ops["ops"] : ops)
        if (op.contains("insert") && op["insert"].is_object())
            if (const auto chip = content::format::nodeReferencePayloadMap(op["insert"])) {
                // The reader's copy of a reference must carry the token and not the node's id.
                EXPECT_FALSE(chip->contains("id"));
                EXPECT_TRUE(chip->contains("token"));
                chips.emplace_back((*chip)["title"].get<std::string>(), (*chip)["drillAction"].get<std::string>());
            }
    // The order is that of the text. The directory comes last and is locked, so the first chip
    // that can be tapped is the section.
    EXPECT_EQ(chips, (std::vector<std::pair<std::string, std::string>>{
                         {"牛顿运动定律", "drill"}, {"牛顿运动定律 例5", "drill"}, {"力学", "locked"}}));
    // A tap on the section's chip opens its lecture over the page; the
    // reader stays at the problem.
    platform::richtext::EmbedView* sectionChip = nullptr;
    qint64 chipAt = 0;
    for (auto* content : body->findChildren<learning::views::ReadonlyRichContent*>()) {
        if (!content->documentView()) continue;
        auto* editor = content->documentView()->editor();
        // Goes through the document position by position until an embed that takes a tap turns up.
        // The position is kept because tap() needs it. Once a chip is found, the loop condition
        // keeps the remaining documents from replacing it.
        for (qint64 at = 0; at < editor->document()->characterCount() && !sectionChip; ++at)
            if (auto* embed = editor->embedViewAt(at); embed && embed->hasTap()) {
                sectionChip = embed;
                chipAt = at;
            }
    }
    ASSERT_NE(sectionChip, nullptr);
    sectionChip->tap(chipAt);
    ASSERT_TRUE(waitUntil([&] { return host->modalRoutes().size() == 1; }, 20000));
    ASSERT_TRUE(waitIdle());
    // The section was opened as a modal route, so the problem underneath must not have moved.
    EXPECT_TRUE(atProblem(sixth, 1));
    QTest::qWait(400);  // the page's fade-in
    renderBoth(QStringLiteral("section_page"));
    for (auto* route : host->modalRoutes()) route->close();
    ASSERT_TRUE(waitUntil([&] { return host->modalRoutes().empty(); }, 5000));
    // The five nodes before this one held a single problem each and gave five calls. Grading the
    // first of the two problems here added none, because the node is not finished yet.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("viewerLearning"), QStringLiteral("recordUnderstand")).size() == 5u);

    // The last problem's understanding names it as the last; the server
    // takes it and moves the reader to 例7, which holds three.
    ASSERT_TRUE(pressUntil(body, [&] { return atProblem(QStringLiteral("牛顿运动定律 例7"), 0); }));
    const auto understood = server.requestsTo(QStringLiteral("viewerLearning"), QStringLiteral("recordUnderstand"));
    // Finishing the second problem finishes the node, which makes the sixth call.
    ASSERT_EQ(understood.size(), 6u);
    // The index counts from 0, so 1 is the second problem of two and therefore the last.
    EXPECT_EQ(understood.back().args["problemIndex"], 1);
    EXPECT_EQ(understood.back().args["isLastProblem"], true);
    const auto drafts = server.requestsTo(QStringLiteral("viewerLearning"), QStringLiteral("saveNodeEvaluationDraft"));
    ASSERT_GE(drafts.size(), 2u);
    // Earlier nodes may have saved drafts too, so the count runs from the end: the draft before
    // the last belongs to this node's first problem, which has index 0 and is not the last one.
    EXPECT_EQ(drafts[drafts.size() - 2].args["problemIndex"], 0);
    EXPECT_EQ(drafts[drafts.size() - 2].args["isLastProblem"], false);
    EXPECT_EQ(now().currentNode->problemTokens().size(), 3u);
    EXPECT_FALSE(now().errorMessage);
    ASSERT_TRUE(waitUntil([&] { return headerText() == QStringLiteral("题目 1 / 3"); }, 10000)) << headerText().toStdString();
}

TEST_F(LearningPageViewsTest, TheLearningScreenShowsTheRegisteredPageForItsAccess) {
    addPhysicsAccess();
    platform::router::Router router(platform::router::RouterConfig{});
    auto* screen = show(new app::router::LearningScreen(*container, router, platform::router::RouteState{}, kAccess));
    // The test has no frames of its own, so work put off to the end of a frame is run by hand
    // before the screen is examined.
    platform::async::runPostFrameCallbacks();
    ASSERT_TRUE(screen->showsLearningPage());
    auto* body = screen->findChild<LearningPageBody*>();
    ASSERT_NE(body, nullptr) << "the screen shows the registered learning page";
    EXPECT_TRUE(waitUntil([&] { return body->findChild<LearningModePicker*>() != nullptr; }, 10000));
    // The test did not set the access id; it got to the provider by way of the screen.
    EXPECT_EQ(container->read(learningPageProvider).value().learningSpectrumId, kAccess);
    // The screen was given the local router by reference, so it has to be replaced before the
    // router goes out of scope.
    host->setChild(new QWidget);
    QTest::qWait(50);
}

TEST_F(LearningPageViewsTest, ReviewWithNothingDueSaysSoFromThePicker) {
    // Nothing learned yet: the review stack is empty.
    addPhysicsAccess();
    auto* body = openBody();
    ASSERT_NE(body->findChild<LearningModePicker*>(), nullptr);
    QTest::mouseClick(option(body, 0), Qt::LeftButton);  // "复习模式"
    // The picker the tap came from is rebuilt while the stack loads; the
    // answer still reaches the reader.
    EXPECT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("无待复习内容")); }, 10000))
        << toastTitles().join(u',').toStdString();
    EXPECT_TRUE(waitIdle());
    // With nothing to review, the page stays at the picker and the reader can choose again.
    EXPECT_NE(body->findChild<LearningModePicker*>(), nullptr);
}

TEST(LearningBackButtonTest, GoesBackToTheOpenerAndHomeWhenThePageWasTheStart) {
    using platform::router::Route;
    using platform::router::RouteState;
    platform::router::RouterConfig config;
    config.routes = {Route::page(QStringLiteral("home"), QStringLiteral("/"),
                                 [](const RouteState&) { return new QLabel(QStringLiteral("home")); }),
                     Route::page(QStringLiteral("learning"), QStringLiteral("/learning/:id"), [](const RouteState&) {
                         auto* page = new QWidget;
                         (new QVBoxLayout(page))->addWidget(makeLearningBackButton());
                         return page;
                     })};
    // Opened directly, as "--open /learning/<id>" does after sign-in.
    config.initialLocation = QStringLiteral("/learning/8101");
    platform::router::Router router(std::move(config));
    platform::router::PageHost host(&router);
    host.resize(400, 300);
    host.show();
    // Looks for the button on the current page at each press, because the pages change in between.
    // The pause lets the host follow the router.
    const auto pressBack = [&] {
        auto* back = host.currentPage()->findChild<app::shared_views::AppBackButton*>();
        ASSERT_NE(back, nullptr);
        back->button()->click();
        QTest::qWait(30);
    };
    pressBack();
    // Nothing lies beneath the start page, so there is nothing to pop. Back leads to "/", and the
    // single page left shows that home replaced the learning page instead of being laid on top of
    // it.
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(router.pages().size(), 1u);
    // Opened from home: back returns there by popping.
    router.push(QStringLiteral("/learning/8101"));
    QTest::qWait(30);
    // Home now lies beneath the learning page, so this second press takes the other path and ends
    // with one page as well.
    ASSERT_EQ(router.pages().size(), 2u);
    pressBack();
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(router.pages().size(), 1u);
}

TEST_F(LearningPageViewsTest, ADepthLimitShowsTheBannerWhoseButtonStartsReview) {
    addPhysicsAccess();
    // The level is set in the model, not in the page's state, so the later check of
    // now().degradeLevel shows that it came over with the page's own calls.
    learning->setDegradeLevel(kAccess, models::DegradeLevel::depthLimit);
    auto* body = openBody();
    QTest::mouseClick(option(body, 1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return now().currentNode || now().pendingDirectoryGate; }, 10000));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(now().degradeLevel, models::DegradeLevel::depthLimit);
    auto* banner = body->findChild<DegradeNotice*>();
    ASSERT_NE(banner, nullptr);
    auto* review = button(body, QStringLiteral("去复习"));
    ASSERT_NE(review, nullptr);
    renderBoth(QStringLiteral("degrade_banner"));
    review->click();
    EXPECT_TRUE(waitUntil([&] { return now().mode == models::LearningMode::review || !now().isLoading; }, 10000));
    EXPECT_TRUE(waitIdle());
}

TEST_F(LearningPageViewsTest, ADegradedLevelShowsTheBannerOutsideReviewOnly) {
    const auto state = [](models::DegradeLevel level, models::LearningMode mode) {
        // Starts from an empty state and sets just the two fields under test; no page or server
        // call is needed.
        auto s = emptyLearningState(1);
        s.degradeLevel = level;
        s.mode = mode;
        return s;
    };
    using L = models::DegradeLevel;
    using M = models::LearningMode;
    // The banner belongs to priceUp, limited and depthLimit. depthLimit is listed twice to show
    // that review mode hides it, while normal, locked and banned give no banner even in learning
    // mode.
    const struct {
        L level;
        M mode;
        bool shown;
    } cases[] = {{L::priceUp, M::learn, true},  {L::limited, M::learn, true},  {L::depthLimit, M::learn, true},
                 {L::depthLimit, M::review, false}, {L::normal, M::learn, false}, {L::locked, M::learn, false},
                 {L::banned, M::learn, false}};
    for (const auto& c : cases) EXPECT_EQ(showsDegradeNotice(state(c.level, c.mode)), c.shown);
}

TEST_F(LearningPageViewsTest, TheAnswerPanelCountsOnlyTextAndFormulasAsAnAnswer) {
    // Line breaks, blanks and a lone image are no answer; one piece of text or a formula is. The
    // delta may be a bare array or an object with "ops". Text that can't be parsed, the empty
    // string included, counts as no answer instead of raising an error.
    const struct {
        const char* text;
        bool meaningful;
    } cases[] = {
        {R"([{"insert":"\n\n"}])", false},
        {R"([{"insert":{"image":"https://a/b.png"}},{"insert":"\n"}])", false},
        {R"([{"insert":"  \n"}])", false},
        {R"([{"insert":"x = 1\n"}])", true},
        {R"({"ops":[{"insert":"答\n"}]})", true},
        {R"([{"insert":{"math":"{\"latex\":\"x\"}"}},{"insert":"\n"}])", true},
        {"not json", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasMeaningfulAnswerContent(QString::fromUtf8(c.text)), c.meaningful) << c.text;
}

TEST_F(LearningPageViewsTest, TheWideSplitNeedsTheFlowAndTheThreshold) {
    // The state has a node of two problems and no flow. The function works on the state and a
    // width alone, so the test shows no widget.
    auto state = emptyLearningState(1);
    state.currentNode = models::ViewerNodeView::create({.nodeToken = QStringLiteral("n"),
                                                        .title = QStringLiteral("t"),
                                                        .contentDelta = QStringLiteral("[]"),
                                                        .drillOptions = std::vector<models::Ptr<models::ChildOption>>{},
                                                        .problemTokens = {QStringLiteral("p1"), QStringLiteral("p2")}});
    state.currentProblemContent = models::ViewerProblemContent::create({.problemToken = QStringLiteral("p1"),
                                                                        .contentDelta = QStringLiteral("[]"),
                                                                        .finalAnswerDelta = QStringLiteral("[]"),
                                                                        .hasDetailedAnswer = false});
    // Without a flow the width does not matter.
    EXPECT_FALSE(problemViewShapeOf(state, 1400).wide);
    EXPECT_TRUE(problemViewShapeOf(state, 1400).showStemToggle);
    // The count comes from the node's list of tokens, while the key comes from the loaded content.
    EXPECT_EQ(problemViewShapeOf(state, 1400).problemCount, 2);
    EXPECT_EQ(problemViewShapeOf(state, 1400).problemKey, QStringLiteral("p1"));
    EXPECT_EQ(problemViewShapeOf(state, 1400).modeLabel, QStringLiteral("学习"));
    state.traversalMode = models::TraversalMode::bfs;
    EXPECT_EQ(problemViewShapeOf(state, 1400).modeLabel, QStringLiteral("挑战"));
    // The traversal mode is still bfs here, so the label shows that review takes precedence over
    // the challenge.
    state.mode = models::LearningMode::review;
    EXPECT_EQ(problemViewShapeOf(state, 1400).modeLabel, QStringLiteral("复习"));
}

// A node of two problems, on problem `index`, its content loaded.
LearningPageState onProblem(int index, const char* answer = R"([{"insert":"答\n"}])") {
    // A state built by hand lets a test show the problem view without the provider or the server.
    // A different index gives a different problem token, which makes it a new problem to the view;
    // the same index with other fields changed remains the same problem.
    auto state = emptyLearningState(1);
    state.currentNode = models::ViewerNodeView::create({.nodeToken = QStringLiteral("n"),
                                                        .title = QStringLiteral("节点"),
                                                        .contentDelta = QStringLiteral("[]"),
                                                        .drillOptions = std::vector<models::Ptr<models::ChildOption>>{},
                                                        .problemTokens = {QStringLiteral("p1"), QStringLiteral("p2")}});
    state.currentProblemIndex = index;
    // Index 0 gives "p1", and other values give "p2". The default answer holds text, so "核对答案" is
    // offered unless a test passes an answer without any.
    state.currentProblemContent = models::ViewerProblemContent::create(
        {.problemToken = index == 0 ? QStringLiteral("p1") : QStringLiteral("p2"),
         .contentDelta = QStringLiteral(R"([{"insert":"题干\n"}])"),
         .finalAnswerDelta = QString::fromUtf8(answer),
         .hasDetailedAnswer = false});
    return state;
}

TEST_F(LearningPageViewsTest, ANewProblemExpandsTheStemAndClosesTheAnswer) {
    auto* view = show(new LearningProblemView(*container, onProblem(0)));
    button(view, QStringLiteral("核对答案"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->answerExpanded());
    EXPECT_NE(button(view, QStringLiteral("掌握了")), nullptr) << "the controls follow the opened answer";
    // The stem is folded by hand so that both switches differ from those of a fresh problem. This
    // is what makes keeping them and resetting them tell apart below.
    view->findChild<platform::ui::Button*>(QStringLiteral("learning-stem-toggle-button"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->stemExpanded());
    // The same problem again keeps both.
    auto same = onProblem(0);
    // The state has to differ somewhere, or the update would prove nothing; loading changes while
    // the problem stays.
    same.isLoading = true;
    view->setState(same);
    EXPECT_FALSE(view->stemExpanded());
    EXPECT_TRUE(view->answerExpanded());
    // Problem "p2" replaces "p1", so the reader's choices for the old problem are dropped: the
    // stem opens and the answer closes.
    view->setState(onProblem(1));
    EXPECT_TRUE(view->stemExpanded());
    EXPECT_FALSE(view->answerExpanded());
    renderBoth(QStringLiteral("problem_check_answer"));
    // An answer of line breaks only is no answer: the controls come at once.
    view->setState(onProblem(0, R"([{"insert":"\n\n"}])"));
    QCoreApplication::processEvents();
    // The check button is gone and the grading buttons stand in its place without a click, because
    // there is nothing to reveal.
    EXPECT_EQ(button(view, QStringLiteral("核对答案")), nullptr);
    EXPECT_NE(button(view, QStringLiteral("不太熟练")), nullptr);
}

TEST_F(LearningPageViewsTest, TheOpenedAnswerBelowALongStemIsScrolledIntoView) {
    QString stem = QStringLiteral("[");
    // Each piece ends in a comma, so the array is not valid JSON until the final line break closes
    // it.
    for (int line = 0; line < 60; ++line) stem += QStringLiteral(R"({"insert":"题干第 %1 行\n"},)").arg(line);
    stem += QStringLiteral(R"({"insert":"\n"}])");
    auto state = onProblem(0);
    state.currentProblemContent = models::ViewerProblemContent::create({.problemToken = QStringLiteral("p1"),
                                                                        .contentDelta = stem,
                                                                        .finalAnswerDelta = QStringLiteral(R"([{"insert":"答\n"}])"),
                                                                        .hasDetailedAnswer = false});
    // The low height together with the 60 lines makes the stem overflow, and the scroll range is
    // asserted before the click. On a stem that fits, the test would pass without any scrolling.
    scope->resize(900, 500);
    auto* view = show(new LearningProblemView(*container, state));
    QCoreApplication::processEvents();
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("learning-problem-scroll"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the stem must outgrow the view";
    // The order counts: the first round of events rebuilds the page with the answer, the
    // post-frame callbacks do the scrolling that waits for the new layout, and the second round
    // applies it.
    button(view, QStringLiteral("核对答案"))->click();
    QCoreApplication::processEvents();
    platform::async::runPostFrameCallbacks();
    QCoreApplication::processEvents();
    auto* grade = button(view, QStringLiteral("掌握了"));
    ASSERT_NE(grade, nullptr);
    // The page was built again: the scroll area holding the buttons.
    scroll = nullptr;
    // Climbs from the button to the nearest scroll area around it. The pointer found earlier
    // belongs to the page as it was before the rebuild and must not be used again.
    for (auto* up = grade->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr);
    const QRect shown = scroll->viewport()->rect();
    // The button's rectangle is moved into the viewport's coordinates. contains() asks for the
    // whole of it, so a button cut off at the edge fails too.
    const QRect at(grade->mapTo(scroll->viewport(), QPoint(0, 0)), grade->rect().size());
    EXPECT_TRUE(shown.contains(at)) << "the grading buttons are out of view at y " << at.y();
    renderBoth(QStringLiteral("problem_answer_scrolled_into_view"));
}

TEST_F(LearningPageViewsTest, TheSameErrorInARowOpensOneDialog) {
    auto* view = show(new LearningProblemView(*container, onProblem(0)));
    // Successive states differ in the error message alone, so a second dialog could come from
    // nothing else.
    const auto withError = [](std::optional<QString> message) {
        auto state = onProblem(0);
        state.errorMessage = std::move(message);
        return state;
    };
    // The dialog waits for the end of the frame; headless, the test ends frames.
    const auto endFrame = [] {
        QCoreApplication::processEvents();
        platform::async::runPostFrameCallbacks();
    };
    view->setState(withError(QStringLiteral("出错了")));
    endFrame();
    ASSERT_TRUE(waitUntil([&] { return host->modalRoutes().size() == 1; }, 3000));
    view->setState(withError(QStringLiteral("出错了")));
    endFrame();
    // A second dialog would need a moment to appear, so the count is taken after a pause.
    QTest::qWait(100);
    EXPECT_EQ(host->modalRoutes().size(), 1u);
    renderBoth(QStringLiteral("error_dialog"));
    for (auto* route : host->modalRoutes()) route->close();
    ASSERT_TRUE(waitUntil([&] { return host->modalRoutes().empty(); }, 3000));
    // Clearing the message makes the next one new again, even with the same text. No frame ends
    // between the two calls, so the view must take note of the cleared error in setState() itself.
    view->setState(withError(std::nullopt));
    view->setState(withError(QStringLiteral("出错了")));
    endFrame();
    EXPECT_TRUE(waitUntil([&] { return host->modalRoutes().size() == 1; }, 3000));
    // The dialog's wait ends with it, before the test does.
    for (auto* route : host->modalRoutes()) route->close();
    ASSERT_TRUE(waitUntil([&] { return host->modalRoutes().empty(); }, 3000));
    QTest::qWait(300);
}

TEST_F(LearningPageViewsTest, TheSingleCardKeepsItsMarginsAndCap) {
    // The margin is 16 below a width of 1024 and 32 from there on. The card takes what is left, up
    // to 960 and not below 0: 800 - 32 = 768, 1023 - 32 = 991 is cut to 960, 1024 - 64 = 960, and
    // 20 - 32 = -12 becomes 0.
    const struct {
        int width, margin, card;
    } cases[] = {{600, 16, 568}, {767, 16, 735}, {800, 16, 768}, {1023, 16, 960}, {1024, 32, 960}, {900, 16, 868},
                 {20, 16, 0}};
    for (const auto& c : cases) {
        // The widths 767, 1023 and 1024 sit at or next to a limit, where a wrong comparison would
        // show first.
        const auto placement = singleCardPlacement(c.width);
        EXPECT_EQ(placement.margin, c.margin) << c.width;
        EXPECT_EQ(placement.cardWidth, c.card) << c.width;
    }
}

TEST_F(LearningPageViewsTest, TheReaderListShowsTheEmptyStateOneCardOrTheGrid) {
    // Builds a new list at each call and waits for the accesses to load, so the test can go from
    // none to one to two within one run. Pointers into the previous list must not be used
    // afterwards.
    const auto showList = [&] {
        auto* list = show(new ReaderSpectrumList(*container));
        EXPECT_TRUE(waitUntil([&] { return !container->read(viewerClientProvider).isLoading(); }, 10000));
        QTest::qWait(50);
        return list;
    };
    auto* list = showList();
    EXPECT_NE(button(list, QStringLiteral("找题谱")), nullptr);
    renderBoth(QStringLiteral("list_empty"));

    addPhysicsAccess(8101);
    // The provider still holds the empty result. Without invalidating it, the new list would show
    // the old answer and not ask the server again.
    container->invalidate(viewerClientProvider);
    list = showList();
    EXPECT_NE(list->findChild<QWidget*>(QStringLiteral("viewer-client-single-spectrum")), nullptr);
    EXPECT_EQ(list->findChildren<learning::views::SpectrumCard*>().size(), 1);
    renderBoth(QStringLiteral("list_one"));

    addPhysicsAccess(8102);
    container->invalidate(viewerClientProvider);
    list = showList();
    // One access gets a layout of its own; from the second on, the cards go into the grid.
    EXPECT_NE(list->findChild<QWidget*>(QStringLiteral("viewer-client-spectrum-grid")), nullptr);
    EXPECT_EQ(list->findChildren<learning::views::SpectrumCard*>().size(), 2);
    renderBoth(QStringLiteral("list_grid"));
}

}  // namespace
}  // namespace learning::page

namespace learning::views {
namespace {

// The payload is text inside an object that is itself encoded as text. A broken payload such as
// "not json" therefore leaves the outer embed valid, and the failure happens at the innermost
// step, which is the one being tested.
platform::json::Json chipEmbed(const char* payload) {
    return platform::json::Json{{"custom", platform::json::encode(platform::json::Json{{"nodes", payload}})}};
}

TEST(ReaderDrillChips, EveryPayloadShapeGivesItsChip) {
    // A chip drills when it has a token, is not locked and drilling is allowed. An object without
    // a title gets "未知节点"; a payload that is no object, or whose title is no string, gets
    // "节点数据错误". In the last two rows drilling is off: that takes the drill token away but leaves
    // the lock as the payload says.
    const struct {
        const char* payload;
        bool allowDrill;
        const char* title;
        bool locked;
        bool drills;
    } cases[] = {
        {R"({"token":"t","title":"节点A","kind":"problem"})", true, "节点A", false, true},
        {R"({"token":"t","title":"节点A","drillAction":"locked"})", true, "节点A", true, false},
        {R"({"title":"无令牌"})", true, "无令牌", false, false},
        {R"({})", true, "未知节点", false, false},
        {R"([1])", true, "节点数据错误", false, false},
        {R"({"title":5})", true, "节点数据错误", false, false},
        {"not json", true, "节点数据错误", false, false},
        {R"({"token":"t","title":"x"})", false, "x", false, false},
        {R"({"token":"t","title":"x","drillAction":"locked"})", false, "x", true, false},
    };
    for (const auto& c : cases) {
        const auto chip = drillNodeChipOf(chipEmbed(c.payload), c.allowDrill, true);
        EXPECT_EQ(chip.title, QString::fromUtf8(c.title)) << c.payload;
        EXPECT_EQ(chip.locked, c.locked) << c.payload;
        EXPECT_EQ(chip.drillToken.has_value(), c.drills) << c.payload;
    }
}

}  // namespace
}  // namespace learning::views

namespace learning::page {
namespace {

class ReaderMediaTest : public LearningPageViewsTest {
protected:
    void SetUp() override {
        LearningPageViewsTest::SetUp();
        // The settings have to be in place before a test builds its first video view, since
        // showing a view can start a player.
        app::media::setPlayerSettings({QStringLiteral("null"), QStringLiteral("null")});
    }
    void TearDown() override {
        // The views go first, and the microtasks they leave behind are then run, so that no player
        // is carried into the next test. The media base address is shared by the whole process and
        // is cleared for the same reason.
        host->setChild(new QWidget);
        QTest::qWait(50);
        platform::async::drainMicrotasks();
        content::format::setMediaBaseUrl(std::nullopt);
        LearningPageViewsTest::TearDown();
    }
    // The layout makes the views children of the box, so they go when the box goes, unless a test
    // deletes them earlier.
    QWidget* column(std::vector<QWidget*> views) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        for (auto* view : views) layout->addWidget(view);
        return show(box);
    }
};

TEST_F(ReaderMediaTest, OnlyAbsoluteWebAddressesReachThePlayer) {
    // Without a base address, "/api/media/x" can't be turned into a full address and has to be
    // refused along with the foreign schemes.
    content::format::setMediaBaseUrl(std::nullopt);
    for (const char* refused : {"cos://b/k", "data:video/mp4;base64,AAAA", "file:///etc/passwd", "av://v4l2:/dev/video0",
                                "/api/media/x", "clip.mp4", "http:///nohost"}) {
        auto* view = new content::embeds::VideoPlayerView(QString::fromLatin1(refused));
        column({view});
        QTest::qWait(20);
        EXPECT_FALSE(view->playedAddress()) << refused;
        auto* banner = view->findChild<app::shared_views::StatusBanner*>();
        ASSERT_NE(banner, nullptr) << refused;
        EXPECT_EQ(banner->mode(), app::shared_views::AppVideoPlaceholderMode::error) << refused;
        // The refusal comes before playback: besides the error banner, no player may have been
        // created.
        EXPECT_EQ(app::media::livePlayerCount(), 0) << refused;
    }
    content::format::setMediaBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
    // The same path is playable once there is a base. The base's closing slash and the path's
    // leading slash become one.
    EXPECT_EQ(content::embeds::playableVideoAddress(QStringLiteral("/api/media/x")),
              QStringLiteral("http://127.0.0.1:9/api/media/x"));
}

TEST_F(ReaderMediaTest, TwoViewsOfOneAddressShareOnePlayerThatGoesWithTheLast) {
    const QString address = QStringLiteral("http://127.0.0.1:9/clip.mp4");
    auto* first = new content::embeds::VideoPlayerView(address);
    auto* second = new content::embeds::VideoPlayerView(address);
    auto* box = column({first, second});
    ASSERT_TRUE(waitUntil([] { return app::media::livePlayerCount() > 0; }, 8000));
    // The first player has appeared; the extra wait gives a second one the chance to show up
    // before the count is compared with 1.
    QTest::qWait(100);
    EXPECT_EQ(app::media::livePlayerCount(), 1);
    delete first;
    QTest::qWait(50);
    // Giving up a player is put off to a microtask. Draining them here makes the count meaningful:
    // a wrong release would already have happened.
    platform::async::drainMicrotasks();
    EXPECT_EQ(app::media::livePlayerCount(), 1);
    delete second;
    (void)box;
    EXPECT_TRUE(waitUntil(
        [] {
            // Drained at each poll, because the release that brings the count to 0 waits in this
            // queue.
            platform::async::drainMicrotasks();
            return app::media::livePlayerCount() == 0;
        },
        8000));
}

// The round start button in the middle waits for the reader: it goes
// while the video plays and comes back once the clip has ended.
TEST_F(ReaderMediaTest, TheStartButtonGoesWhileTheVideoPlaysAndComesBackAtItsEnd) {
    const QByteArray clip = makeHelpVideoClip(QColor(0x4C, 0x6F, 0xFF), QColor(0xE8, 0x4A, 0x7A));
    // An empty clip means that it could not be made, so the test stops here and does not blame the
    // player for it.
    ASSERT_FALSE(clip.isEmpty()) << "the clip encoder is missing";
    server.on(QStringLiteral("dev-media/lecture.mp4"), QString(),
              testing_support::Response::raw(clip, 200, QByteArrayLiteral("video/mp4")));
    auto* view = new content::embeds::VideoPlayerView(server.url().toString() + QStringLiteral("dev-media/lecture.mp4"));
    column({view});
    app::shared_views::VideoPlaybackControls* controls = nullptr;
    // The controls appear some time after the view, so the wait looks for them and keeps the
    // pointer it finds for the steps below.
    ASSERT_TRUE(waitUntil([&] { return (controls = view->findChild<app::shared_views::VideoPlaybackControls*>()) != nullptr; },
                          8000));
    // Visibility is asked relative to the controls, so the result doesn't depend on whether the
    // window around them is shown.
    EXPECT_TRUE(controls->startButton()->isVisibleTo(controls));
    controls->startButton()->click();
    ASSERT_TRUE(waitUntil([&] { return controls->playing(); }, 8000));
    EXPECT_FALSE(controls->startButton()->isVisibleTo(controls));
    // The test doesn't press pause: playing() turns false when the clip ends by itself, so the
    // limit has to be longer than the clip.
    EXPECT_TRUE(waitUntil([&] { return !controls->playing(); }, 15000));
    EXPECT_TRUE(controls->startButton()->isVisibleTo(controls));
}

TEST_F(ReaderMediaTest, TheVideoStatesRender) {
    // Empty, refused, and waiting for its player (a port that never answers).
    column({new content::embeds::VideoPlayerView(QStringLiteral(" ")),
            new content::embeds::VideoPlayerView(QStringLiteral("cos://b/k")),
            new content::embeds::VideoPlayerView(QStringLiteral("http://127.0.0.1:9/clip.mp4"))});
    QTest::qWait(50);
    // No expectation follows; the rendered images are the result to look at.
    renderBoth(QStringLiteral("video_states"));
}

TEST(ReaderImageRuns, EachRunFindsItsSourceOrItsPlaceholder) {
    using content::format::TableImageRun;
    using State = learning::views::ImageRunSourceState;
    // Knows a single name and gives nothing for others, so a row that is ready without "known.png"
    // must have got its source some other way.
    const auto resolver = [](const QString& source) -> std::optional<QString> {
        if (source == QStringLiteral("known.png")) return QStringLiteral("https://media/known.png");
        return std::nullopt;
    };
    const QMap<QString, QString> previews{{QStringLiteral("uuid-1"), QStringLiteral("https://media/preview.png")},
                                          {QStringLiteral("key"), QStringLiteral("https://media/key.png")}};
    // A run that names an unknown uuid is waiting for its upload; a bare path the resolver doesn't
    // know is unavailable. A data URI without data counts as no image, and the placeholder then
    // shows the alt text if there is one. Ready and waiting rows have a null placeholder, which
    // skips the text check.
    const struct {
        TableImageRun run;
        State state;
        const char* placeholder;
    } cases[] = {
        {{.dataUri = QStringLiteral("data:image/png;base64,")}, State::unavailable, "[图片无法显示]"},
        {{.alt = QStringLiteral("图一"), .dataUri = QStringLiteral("data:image/png;base64,")}, State::unavailable,
         "[图片: 图一]"},
        {{.embedUuid = QStringLiteral("uuid-9")}, State::unavailable, "[图片待同步]"},
        {{.embedUuid = QStringLiteral("uuid-1")}, State::ready, nullptr},
        {{.source = QStringLiteral("cos://bucket/missing")}, State::waitingForCos, nullptr},
        {{.source = QStringLiteral("cos://bucket/key")}, State::ready, nullptr},
        {{.source = QStringLiteral("bare/path.png")}, State::unavailable, "[图片无法显示]"},
        {{.source = QStringLiteral("known.png")}, State::ready, nullptr},
        {{.source = QStringLiteral("https://web/x.png"), .dataUri = QStringLiteral("data:image/png;base64,iVBORw0KGgo=")},
         State::ready, nullptr},
        {{}, State::unavailable, "[图片]"},
    };
    for (const auto& c : cases) {
        const auto source = learning::views::resolveImageRunSource(resolver, std::nullopt, c.run, previews);
        // The message names the source or, failing that, the data URI, so a failing row can be
        // told from the others.
        EXPECT_EQ(source.state, c.state) << c.run.source.value_or(c.run.dataUri.value_or(QString())).toStdString();
        if (c.placeholder)
            EXPECT_EQ(learning::views::imageRunPlaceholderText(c.run, source.fileName, source.state),
                      QString::fromUtf8(c.placeholder));
    }
    // A non-empty data URI wins over a web source: its bytes, not the address.
    const auto both = learning::views::resolveImageRunSource(
        resolver, std::nullopt,
        {.source = QStringLiteral("https://web/x.png"), .dataUri = QStringLiteral("data:image/png;base64,iVBORw0KGgo=")},
        previews);
    ASSERT_TRUE(both.image);
    // Both kinds of source end in the same state in the table above, so the bytes are what shows
    // which of them was used.
    EXPECT_FALSE(both.image->bytes.isEmpty());
    // A pending upload's bytes come first.
    const auto pending = learning::views::resolveImageRunSource(
        resolver, learning::views::PendingImageEntry{.isImage = true, .bytes = QByteArray("png"), .fileName = {}},
        {.embedUuid = QStringLiteral("uuid-9")}, previews);
    // The table has the same uuid as unavailable, so the pending entry alone makes the difference.
    EXPECT_EQ(pending.state, State::ready);
    EXPECT_EQ(learning::views::imageRunPlaceholderText({}, std::nullopt, State::loadFailed), QStringLiteral("图片加载失败"));
    // Four base64 characters carry 24 bits: "AAAA" becomes three zero bytes.
    EXPECT_EQ(learning::views::bytesOfDataImageUri(QStringLiteral("data:image/png;base64,AAAA")), QByteArray(3, '\0'));
    // The result is empty when nothing follows the comma, when there is no comma, and when the
    // type is not an image.
    EXPECT_FALSE(learning::views::bytesOfDataImageUri(QStringLiteral("data:image/png;base64,")));
    EXPECT_FALSE(learning::views::bytesOfDataImageUri(QStringLiteral("data:image/png")));
    EXPECT_FALSE(learning::views::bytesOfDataImageUri(QStringLiteral("data:text/plain,abc")));
}

}  // namespace
}  // namespace learning::page
