/*
 * Drives the analytics drill-down pages in a test window against a test server and checks what
 * they show, what they ask for and what a press opens. A test signs in first, fills the server's
 * model or sets a canned answer, then mounts a page with show. Pages load asynchronously, so the
 * tests poll with waitUntil for a widget or a text before they touch it. Presses end in the table
 * behind nodePreviewOpeners(): tests put recording lambdas there, and one installs the program's
 * own previews. The fixture empties that table after each test.
 */
#include "commerce/analytics/drill_down_providers.h"
#include "commerce/analytics/views/analytics_node_previews.h"
#include "commerce/analytics/views/author_spectrum_data_pages.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "commerce/analytics/views/mastery_panel.h"
#include "commerce/analytics/views/node_preview_openers.h"
#include "commerce/analytics/views/reader_detail_pages.h"
#include "commerce/analytics/views/reader_detail_views.h"
#include "commerce/analytics/views/reader_list.h"
#include "commerce/analytics/views/review_status_views.h"
#include "community/feedback/report_more_actions_button.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/preview_content_state.h"
#include "platform/ui/button.h"
#include "protocol/models/reports_crashes.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"

#include "analytics_fixture.h"
#include "drill_down_records.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace commerce::analytics {
namespace {

using namespace std::chrono_literals;
using views::AuthorSpectrumDataDetailView;
using views::AuthorSpectrumDataRoute;
using views::ReaderSummaryTile;
using views::SpectrumReaderList;

// Learning spectrum id of reader 0. seedReaders counts up from here, so reader 1 has 9002, the id
// that the reader detail tests ask for as kFirstAccess + 1.
constexpr std::int64_t kFirstAccess = 9001;

// Pads the index to twelve decimal digits, which keeps the UUID shape: 7 gives
// aaaaaaaa-0000-4000-8000-000000000007. Different indexes therefore give different ids.
QString readerId(int i) { return QStringLiteral("aaaaaaaa-0000-4000-8000-%1").arg(i, 12, 10, QChar(u'0')); }

// Matches a label's whole text, so a part of a sentence is not found. A label hidden somewhere
// below the root does not count, which matters where a page keeps several bodies. The root must
// not be null.
bool showsText(QWidget* root, const QString& text) {
    for (auto* label : root->findChildren<platform::ui::Label*>())
        if (label->text() == text && label->isVisibleTo(root)) return true;
    return false;
}

// Fixture for product and reader pages. Its finders search the host afresh at each call, because a
// reload or a tab change can replace the widgets; keep a pointer only as long as the body it
// belongs to stays mounted.
class DrillDownPagesTest : public analytics_testing::AnalyticsTest {
protected:
    void TearDown() override {
        // The recording openers capture locals of the test body by reference, and those are gone
        // by now. They have to be dropped before the base class takes the window down and before
        // the next test runs.
        views::nodePreviewOpeners() = {};
        AnalyticsTest::TearDown();
    }
    // The product with `count` readers, each with learned nodes, visits and drill-downs.
    void seedReaders(int count) {
        addProduct();
        for (int i = 0; i < count; ++i) {
            // The auth user and the access record below share readerId(i); that ties the name set
            // here to the reader's learning spectrum.
            auto& reader = model.addAuthUser(QStringLiteral("tok-reader-%1").arg(i), readerId(i));
            reader.userName = QStringLiteral("读者%1").arg(i);
            // The third argument runs through 1, 2, 3, 4, 5 and starts again with reader 5, so
            // neighbouring readers differ.
            addReader(kFirstAccess + i, readerId(i), 1 + i % 5, 2, 10, 3);
        }
    }
    // Shows the product's route and returns the detail view once it has been built. On a timeout
    // the result is null; callers must check it with ASSERT_NE, as a fatal assertion cannot stand
    // in a function that returns a value.
    AuthorSpectrumDataDetailView* openProduct() {
        show(new AuthorSpectrumDataRoute(*container, analytics_testing::kProductId));
        AuthorSpectrumDataDetailView* detail = nullptr;
        // The condition also stores what it finds, so the pointer returned is the one from the
        // last poll. The result of the wait itself is not needed: null already says that it ran
        // out.
        waitUntil([&] { return (detail = host->findChild<AuthorSpectrumDataDetailView*>()) != nullptr; }, 20000);
        return detail;
    }
    SpectrumReaderList* readerList() { return host->findChild<SpectrumReaderList*>(); }
    // Gives -1 while no list is mounted, to tell that apart from a list with 0 tiles. Polls for 50
    // or 53 thus simply go on while the list is being loaded or replaced.
    int shownReaders() {
        auto* list = readerList();
        return list ? int(list->findChildren<ReaderSummaryTile*>().size()) : -1;
    }
    // The next calls of the reader pages go through `wrap`.
    void wrapStudents(std::function<testing_support::Response(testing_support::Response)> wrap) {
        auto& call = server.endpoints().authorAnalytics.getSpectrumStudents;
        // Copied before the endpoint is overwritten through the reference. Capturing `call`
        // instead would make the new handler call itself without end. The real handler still
        // computes each answer; `wrap` may pass it on, change it or replace it. Whatever `wrap`
        // captures by reference must outlive the last call.
        auto original = call;
        call = [original, wrap](const testing_support::RecordedRequest& request, std::int64_t id, std::int64_t limit,
                                const std::optional<QString>& cursor) { return wrap(original(request, id, limit, cursor)); };
    }
    // Draws the window in both themes and leaves it light, so that the steps after it start from
    // the same theme as those before.
    void renderBoth(const QString& name) {
        using platform::ui::AccentPreset;
        using platform::ui::Brightness;
        QTest::qWait(200);  // the swapped-in body shows after the event
        renderWindow(name + QStringLiteral("_light"));
        theme->setTheme(platform::ui::themePreset(AccentPreset::blue, Brightness::dark));
        QTest::qWait(200);
        renderWindow(name + QStringLiteral("_dark"));
        theme->setTheme(platform::ui::themePreset(AccentPreset::blue, Brightness::light));
    }
};

// Walks the three tabs of one product: 0 the hot spots, 1 the readers, 2 the mastery. With 53
// readers and pages of 50, the reader list needs exactly two requests, 50 tiles and then 3 more.
TEST_F(DrillDownPagesTest, TheProductShowsHotSpotsPagesOfReadersAndMasteryFromTheModels) {
    ASSERT_TRUE(signInAuthor());
    seedReaders(53);
    scope->resize(900, 1000);
    std::vector<QString> opened;
    // Set before the page opens, and it only records: the press is checked by product and by
    // count, with no preview page built.
    views::nodePreviewOpeners().authorProduct = [&](QWidget*, platform::state::Container&,
                                                    const models::SpectrumProduct& product, const NodePtr& node) {
        EXPECT_EQ(product.id(), analytics_testing::kProductId);
        opened.push_back(node->title());
    };
    auto* detail = openProduct();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil([&] { return host->findChild<views::DrillDownEdgeList*>() != nullptr; }, 20000));
    auto* edges = host->findChild<views::DrillDownEdgeList*>();
    EXPECT_GT(edges->rowCount(), 0);
    renderBoth(QStringLiteral("product_hot_spots"));
    // findChild gives one row of the list. The count is checked right after the press, so the
    // opener has to be called within press() and not later from the event loop.
    edges->findChild<views::PressableRow*>()->press();
    ASSERT_EQ(opened.size(), 1U);

    detail->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 50; }, 20000));
    EXPECT_TRUE(showsText(readerList(), QStringLiteral("已授权读者 53")));
    EXPECT_TRUE(showsText(readerList(), QStringLiteral("当前仅展示前 50 条")));
    renderBoth(QStringLiteral("product_readers_first_page"));
    // This pointer is good for one click only: after the second page the list has no load-more bar
    // left, which is checked below by a null loadMoreBar().
    auto* more = readerList()->loadMoreBar()->button();
    EXPECT_EQ(more->text(), QStringLiteral("加载更多"));
    more->click();
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 53; }, 20000));
    EXPECT_TRUE(showsText(readerList(), QStringLiteral("共展示 53 条")));
    EXPECT_EQ(readerList()->loadMoreBar(), nullptr);
    const auto calls = server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getSpectrumStudents"));
    ASSERT_EQ(calls.size(), 2U);
    // The dump is compared as text, so the names, their order and the explicit null cursor all
    // count. The second cursor is only checked to be a string, since its content is the server's
    // own matter.
    EXPECT_EQ(calls[0].args.dump(), R"({"spectrumProductId":7001,"limit":50,"cursor":null})");
    EXPECT_TRUE(calls[1].args["cursor"].is_string());

    detail->selectTab(2);
    ASSERT_TRUE(waitUntil([&] { return host->findChild<views::ProblemTypeMasteryPanel*>() != nullptr; }, 20000));
    auto* panel = host->findChild<views::ProblemTypeMasteryPanel*>();
    // The panel has a row for each of the 132 entries that a reader's detail list also has,
    // whether or not a reader has learned the node.
    EXPECT_EQ(panel->findChildren<views::ProblemTypeReviewRow*>().size(), 132);
    EXPECT_FALSE(showsText(panel, QStringLiteral("暂无可见读者，无法汇总掌握数据")));
    renderBoth(QStringLiteral("product_mastery"));
}

// 52 readers leave 2 for the second page. The load of that page fails once and is then repeated by
// a click; the 50 tiles have to survive the failure and the list has to end at 52.
TEST_F(DrillDownPagesTest, AFailedLoadMoreKeepsTheReadersAndTriesTheSameCursorAgain) {
    ASSERT_TRUE(signInAuthor());
    seedReaders(52);
    auto* detail = openProduct();
    ASSERT_NE(detail, nullptr);
    detail->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 50; }, 20000));
    bool fail = true;
    // Installed after the first page has arrived, so only the load-more calls pass through it. It
    // reads `fail` by reference: setting the flag to false further down lets the next call through
    // without wrapping again.
    wrapStudents([&](testing_support::Response answer) {
        return fail ? testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "忙"}}) : answer;
    });
    readerList()->loadMoreBar()->button()->click();
    // The list is looked up twice per poll and tested for null first, as it may be absent while
    // its body is rebuilt.
    ASSERT_TRUE(waitUntil([&] { return readerList() && showsText(readerList(), QStringLiteral("加载更多失败，请重试")); }, 20000));
    EXPECT_EQ(shownReaders(), 50);
    EXPECT_TRUE(readerList()->loadMoreBar()->button()->isEnabled());
    renderWindow(QStringLiteral("product_readers_load_more_failed"));
    fail = false;
    readerList()->loadMoreBar()->button()->click();
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 52; }, 20000));
    const auto calls = server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getSpectrumStudents"));
    // First page, failed load, second try. Exactly three also means that the failed call was not
    // repeated without a click. Equal cursors in calls 1 and 2 show that the failure did not move
    // the position; a moved cursor would skip readers.
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[1].args["cursor"], calls[2].args["cursor"]);
}

// Covers an answer that arrives when its page no longer exists. It must neither bring the list
// back nor leave its 2 readers behind for the next visit, which has to show 50 and not 52.
TEST_F(DrillDownPagesTest, ALateLoadMoreAnswerAfterThePageWentIsDroppedAndTheNextVisitStartsOver) {
    ASSERT_TRUE(signInAuthor());
    seedReaders(52);
    auto* detail = openProduct();
    ASSERT_NE(detail, nullptr);
    detail->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 50; }, 20000));
    wrapStudents([](testing_support::Response answer) {
        // Holds the answer back long enough for the page to be removed while the request is still
        // under way.
        answer.delay = 800ms;
        return answer;
    });
    readerList()->loadMoreBar()->button()->click();
    // A disabled button is the sign that the request has started. Removing the page before that
    // could end the test without any late answer.
    ASSERT_TRUE(waitUntil([&] { return readerList() && readerList()->loadMoreBar() &&
                                       !readerList()->loadMoreBar()->button()->isEnabled(); }));
    host->setChild(new QWidget);
    // The delayed answer is still outstanding, so one more than the present count means that it
    // has gone out. The short wait after it lets the client side handle it before the checks.
    ASSERT_TRUE(server.waitForAnswers(server.answersSent() + 1, 20000ms));
    QTest::qWait(100);
    // Nothing watches the readers any more: a new visit loads the first page.
    EXPECT_EQ(host->findChild<SpectrumReaderList*>(), nullptr);
    // The wrapper is still in place, so this visit's first page is also 800 ms late; the 20 second
    // limit leaves ample room for it.
    detail = openProduct();
    ASSERT_NE(detail, nullptr);
    detail->selectTab(1);
    ASSERT_TRUE(waitUntil([&] { return shownReaders() == 50; }, 20000));
}

// 4242 is neither the product added here nor a learning spectrum. The author's route and the
// reader's route both have to end in the same not-found text instead of loading on.
TEST_F(DrillDownPagesTest, AnUnknownProductOrLearningSpectrumIsNotFound) {
    ASSERT_TRUE(signInAuthor());
    addProduct();
    show(new AuthorSpectrumDataRoute(*container, 4242));
    EXPECT_TRUE(waitUntil([&] { return showsText(host, QStringLiteral("未找到题谱数据")); }, 20000));
    show(new views::StudentSpectrumDataRoute(*container, 4242));
    EXPECT_TRUE(waitUntil([&] { return showsText(host, QStringLiteral("未找到题谱数据")); }, 20000));
}

// Follows one reader through both forms of the detail screen, the list and the mindmap, and checks
// that a pressed row hands on that reader's copy and not the author's spectrum.
TEST_F(DrillDownPagesTest, OneReaderShowsAsAListAndAsAColouredMindmap) {
    ASSERT_TRUE(signInAuthor());
    seedReaders(3);
    scope->resize(900, 1100);
    std::vector<std::pair<std::int64_t, QString>> opened;
    views::nodePreviewOpeners().teacherStudent = [&](QWidget*, platform::state::Container&, std::int64_t productId,
                                                     const models::LearningSpectrum& copy, const NodePtr& node) {
        EXPECT_EQ(productId, analytics_testing::kProductId);
        opened.emplace_back(*copy.id(), node->title());
    };
    // The display name passed in is only blanks. The screen has to treat that as no name and take
    // 读者1 from the loaded detail, as checked below.
    auto* screen = show(new views::AuthorSpectrumStudentDetailScreen(
        *container, {.spectrumProductId = analytics_testing::kProductId,
                     .learningSpectrumId = kFirstAccess + 1,
                     .displayName = QStringLiteral("  "),
                     .spectrumName = QStringLiteral("物理")}));
    // Checked without waiting, so the heading must be there before the reader's detail has loaded.
    EXPECT_TRUE(showsText(screen, QStringLiteral("读者详情")));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusList*>() != nullptr; }, 20000));
    EXPECT_TRUE(showsText(screen, QStringLiteral("读者1")));
    auto* list = screen->findChild<views::ReviewStatusList*>();
    EXPECT_EQ(list->entries().size(), 132U);
    // Three learned nodes, each with its status; the rest have none.
    const auto counts = countByStatus(list->entries());
    // 132 entries less the 3 learned ones leave 129. The counts are indexed by the enum's numeric
    // value.
    EXPECT_EQ(counts[std::size_t(NodeReviewStatus::noReviewStatus)], 129);
    EXPECT_GT(screen->findChild<views::DrillDownEdgeList*>()->rowCount(), 0);
    renderBoth(QStringLiteral("reader_detail_list"));
    list->findChild<views::PressableRow*>()->press();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].first, kFirstAccess + 1);

    // The switch is looked up by object name as well as by type, so both have to stay as they are
    // for this test to find it.
    auto* toggle = screen->findChild<views::MasteryViewSwitch*>(QStringLiteral("mastery_view_switch"));
    ASSERT_NE(toggle, nullptr);
    toggle->control()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusMindmap*>() != nullptr; }));
    auto* map = screen->findChild<views::ReviewStatusMindmap*>();
    ASSERT_NE(map->view(), nullptr);
    EXPECT_TRUE(screen->showsMindmap());
    // The map exists by now; the extra wait gives it time to lay out and paint before it is drawn
    // to an image.
    QTest::qWait(300);
    renderBoth(QStringLiteral("reader_detail_mindmap"));
}

TEST_F(DrillDownPagesTest, ABrokenReaderCopyShowsItsNoteInTheMindmapWhileTheListWorks) {
    using namespace drill_down_testing;
    ASSERT_TRUE(signInAuthor());
    addProduct();
    // a → b → a is a cycle; b also names a child that the copy lacks.
    const Uuid ia = Uuid::v4(), ib = Uuid::v4();
    // Builds the server's answer for one reader. Both variants contain the cycle; `dangling` adds
    // a random id to b's children that no node carries. The hot spots hold one edge from a to an
    // unknown child and one from an unknown parent to b, so one row is expected in both rounds.
    const auto copyOf = [&](bool dangling) {
        std::vector<Uuid> bChildren{ia};
        if (dangling) bChildren.push_back(Uuid::v4());
        const auto spectrum = spectrumOf({node(QStringLiteral("a"), models::ServerNodeKind::problem, {ib}, ia),
                                          node(QStringLiteral("b"), models::ServerNodeKind::problem, bChildren, ib)},
                                         {ia});
        return models::SpectrumStudentDetail::create(
            {.viewerId = Uuid::v4(), .learningSpectrumId = 5, .displayName = QStringLiteral("异常副本"),
             .visits7d = 0, .drillDowns7d = 0, .answerViews7d = 0, .masteredNodeCount = 1,
             .inReviewCycleNodeCount = 1, .totalProblemNodeCount = 2, .dueNodeCount = 0, .overdueNodeCount = 0,
             .isAnomalousLearning = true,
             .drillStats = models::DrillDownStats::create(
                 {.edges = {models::DrillDownEdgeCount::create({.parentNodeId = ia, .childNodeId = Uuid::v4(), .count = 3}),
                            models::DrillDownEdgeCount::create({.parentNodeId = Uuid::v4(), .childNodeId = ib, .count = 1})}}),
             .learningSpectrum = models::LearningSpectrum::create(
                 {.id = 5, .authUserId = Uuid::v4(), .spectrumId = 1001, .spectrum = spectrum,
                  .learningStatuses = std::vector{learningStatus(ia, true, std::nullopt)}, .userMemoryFactor = 1.0})});
    };
    // The dangling copy comes first, then the one with the cycle alone. The list has to show 2
    // entries each time; only the mindmap differs.
    for (const bool dangling : {true, false}) {
        server.on(QStringLiteral("authorAnalytics"), QStringLiteral("getSpectrumStudentDetail"),
                  testing_support::Response::json(copyOf(dangling)->toJson()));
        // Both rounds use the same provider key. Without this the second round could be served the
        // first round's cached copy. It follows server.on, so that a fresh load already meets the
        // new answer.
        container->invalidate(teacherStudentSpectrumDetailProvider({analytics_testing::kProductId, 5}));
        auto* screen = show(new views::AuthorSpectrumStudentDetailScreen(
            *container, {.spectrumProductId = analytics_testing::kProductId, .learningSpectrumId = 5}));
        ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusList*>() != nullptr; }, 20000));
        EXPECT_EQ(screen->findChild<views::ReviewStatusList*>()->entries().size(), 2U);
        // The edge to a missing node is left out; a missing parent only drops "来源".
        EXPECT_EQ(screen->findChild<views::DrillDownEdgeList*>()->rowCount(), 1);
        // This notice comes from isAnomalousLearning, which is set in both copies, and not from
        // the broken graph.
        EXPECT_TRUE(waitUntil([&] { return showsText(screen, QStringLiteral("该读者近期数据需谨慎解读")); }));
        screen->findChild<views::MasteryViewSwitch*>()->control()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusMindmap*>() != nullptr; }));
        auto* map = screen->findChild<views::ReviewStatusMindmap*>();
        // With an unknown child the map has no view and shows a note in its place, yet the widget
        // itself exists and the switch still leads back to the list.
        if (dangling) {
            EXPECT_EQ(map->view(), nullptr);
            EXPECT_TRUE(showsText(map, QStringLiteral("题谱数据异常")));
            renderWindow(QStringLiteral("reader_detail_broken_copy"));
        } else {
            // A cycle alone indexes: the map draws each node once.
            EXPECT_NE(map->view(), nullptr);
        }
        screen->findChild<views::MasteryViewSwitch*>()->control()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusList*>() != nullptr; }));
    }
}

// The reader's side of the same detail. The route takes a learning spectrum id, not a product id,
// and the `student` opener receives the learning copy without a product. The access belongs to the
// signed-in user, hence the same auth user id in both calls.
TEST_F(DrillDownPagesTest, TheReaderSeesTheirOwnProgressFromTheFreshCopy) {
    ASSERT_TRUE(signInAs(QStringLiteral("tok-reader"), analytics_testing::kReaderAuthUserId, false));
    addProduct();
    addReader(kFirstAccess, analytics_testing::kReaderAuthUserId, 1, 2, 10, 1);
    scope->resize(900, 1000);
    std::vector<QString> opened;
    views::nodePreviewOpeners().student = [&](QWidget*, platform::state::Container&, const models::LearningSpectrum& learning,
                                              const NodePtr& node) {
        EXPECT_EQ(learning.id(), kFirstAccess);
        opened.push_back(node->title());
    };
    auto* route = show(new views::StudentSpectrumDataRoute(*container, kFirstAccess));
    ASSERT_TRUE(waitUntil([&] { return route->findChild<views::ReviewStatusList*>() != nullptr; }, 20000));
    auto* list = route->findChild<views::ReviewStatusList*>();
    EXPECT_EQ(countByStatus(list->entries())[std::size_t(NodeReviewStatus::noReviewStatus)], 129);
    renderBoth(QStringLiteral("student_detail_list"));
    list->findChild<views::PressableRow*>()->press();
    EXPECT_EQ(opened.size(), 1U);
    route->findChild<views::MasteryViewSwitch*>()->control()->click();
    ASSERT_TRUE(waitUntil([&] { return route->findChild<views::ReviewStatusMindmap*>() != nullptr; }));
    QTest::qWait(300);
    renderBoth(QStringLiteral("student_detail_mindmap"));
}

// Uses the installed openers instead of a recorder, so a press goes all the way: row, modal
// preview page, report button, and the request that fetches the node.
TEST_F(DrillDownPagesTest, AReadersNodeOpensItsPreviewFromTheReadersCopyWithItsReportTarget) {
    ASSERT_TRUE(signInAuthor());
    seedReaders(3);
    views::installAnalyticsNodePreviews();
    // The reader side's load of previews, as the program installs it.
    node_editor::registerPreviewContentLoader(std::make_shared<learning::preview::SourcePreviewContentLoader>());
    auto* screen = show(new views::AuthorSpectrumStudentDetailScreen(
        *container, {.spectrumProductId = analytics_testing::kProductId,
                     .learningSpectrumId = kFirstAccess + 1,
                     .displayName = QStringLiteral("读者1"),
                     .spectrumName = QStringLiteral("物理")}));
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<views::ReviewStatusList*>() != nullptr; }, 20000));
    auto* list = screen->findChild<views::ReviewStatusList*>();
    // Taken before the press, to compare with the report target later. It relies on the first
    // pressable row standing for the first entry.
    const auto pressed = list->entries().front().node;
    list->findChild<views::PressableRow*>()->press();

    // Looks at the topmost modal each time and gives null while there is none or while it holds no
    // preview page, so it can be polled.
    const auto page = [&]() -> learning::preview::NodePreviewPage* {
        auto* modal = host->topModal();
        return modal ? modal->findChild<learning::preview::NodePreviewPage*>() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }, 20000));
    auto* report = page()->findChild<community::feedback::ReportMoreActionsButton*>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->target().type, models::UgcReportTargetType::node);
    EXPECT_EQ(report->target().nodeId, pressed->id());
    // A title that is empty after trimming is reported under a fixed placeholder; otherwise the
    // trimmed title is used. A title of "  x " would be reported as "x".
    EXPECT_EQ(report->target().title, pressed->title().trimmed().isEmpty() ? QStringLiteral("未命名节点") : pressed->title().trimmed());
    // The node comes from the author's view of this reader's copy.
    const auto asked = [&] {
        // Problems and sections are fetched through different endpoints, and the first entry may
        // be either. Adding both counts keeps the test independent of its kind, and a total of 1
        // rules out a second fetch.
        return server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getProblemPreviewNode")).size() +
               server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getSectionPreviewNode")).size();
    };
    ASSERT_TRUE(waitUntil([&] { return asked() == 1; }, 20000));
    auto calls = server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getProblemPreviewNode"));
    if (calls.empty()) calls = server.requestsTo(QStringLiteral("authorAnalytics"), QStringLiteral("getSectionPreviewNode"));
    ASSERT_EQ(calls.size(), 1U);
    const auto& args = calls.front().args;
    // A missing argument reads as 0 and fails the comparison. Both ids are needed: the product
    // names the author's side, the learning spectrum names the reader's copy.
    EXPECT_EQ(args.value("learningSpectrumId", 0), kFirstAccess + 1);
    EXPECT_EQ(args.value("spectrumProductId", 0), analytics_testing::kProductId);

    // A closed page's push ends once its route is gone.
    const QPointer<QWidget> route(host->topModal());
    // The QPointer turns null only when the widget is destroyed, so the wait below proves that the
    // route was deleted and not just hidden. The last short wait lets the code that awaited the
    // push finish before the fixture goes down.
    QTest::keyClick(page(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return route.isNull(); }, 20000));
    QTest::qWait(50);
}

}  // namespace
}  // namespace commerce::analytics
