// "预览已发布题谱" and the node previews it opens, against the stand-in: the
// buttons by moderation state, a problem node's stem and flow from the
// product's server view, a flow that fails and its retry, a section's
// stored lecture text, and another author's product refused.
#include "publishing_fixture.h"

#include "app/server/server_client.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/node_preview_panel.h"
#include "learning/preview/preview_content_state.h"
#include "learning/preview/preview_flow_block.h"
#include "learning/preview/problem_preview_content.h"
#include "learning/preview/section_preview_content.h"
#include "learning/views/readonly_document_view.h"
#include "library/products/published_spectrum_preview_page.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/tab_bar.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/index/product_mind_map.h"
#include "spectrum_editor/session/loading/product_mind_map_provider.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "support/server/learning_model.h"
#include "support/server/product_preview_calls.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace library_testing {
namespace {

namespace models = protocol::models;
using account_pages_testing::render;
using library::products::PublishedSpectrumPreviewPage;
using namespace learning::preview;

class PublishedPreviewTest : public PublishingTest {
protected:
    void SetUp() override {
        // Runs first, since everything below is built on the inherited model, server and spectra.
        PublishingTest::SetUp();
        // The reader side's load of previews, as the program installs it.
        node_editor::registerPreviewContentLoader(std::make_shared<learning::preview::SourcePreviewContentLoader>());
        // Built before previews, whose constructor is handed a reference to it.
        learning = std::make_unique<testing_support::LearningModel>(model, testing_support::LearningModel::Options{});
        learning->install(server);
        previews = std::make_unique<testing_support::ProductPreviewCalls>(model, *spectra, *learning);
        previews->install(server);
    }
    // Closes what is still open from the top down, then drops the map subscription while the
    // container it was opened on is still in place, and only then runs the base tear-down.
    void TearDown() override {
        // The bound of 8 keeps a modal that refuses to close from looping forever; the test then
        // goes on to the rest of the tear-down.
        for (int i = 0; i < 8 && host->topModal(); ++i) {
            // QPointer turns null when the route is deleted, so the wait can watch for that
            // without touching a dead object.
            const QPointer<platform::ui::ModalRoute> route = host->topModal();
            platform::ui::closeModalOf(route->content());
            waitUntilGone(route);
        }
        keepMap.close();
        PublishingTest::TearDown();
        // Released in the reverse order of SetUp, because previews was given a reference to
        // learning.
        previews.reset();
        learning.reset();
    }
    // Takes the id of a spectrum and returns the id of its product, which the publish reply
    // carries. The approval is what moves the product to the passed state; tests that need another
    // state publish by hand.
    std::int64_t publishPassed(std::int64_t id) {
        addDraft(id, "力电热综合", 0);
        const auto productId = *awaitValue(client->spectrumProduct().publishProduct(id))->spectrumProduct()->id();
        publishing->approve(productId);
        return productId;
    }
    // Loads the product's map through its provider and waits up to 20 seconds for it. The nodes it
    // gives are the ones to pass to the preview or to look up content ids in.
    std::shared_ptr<const editor::ProductMindMap> productMap(std::int64_t productId) {
        // The empty listener is there only to keep the provider in use while it loads and
        // afterwards. A second call replaces the subscription, so a test holds one map at a time.
        keepMap = container->listen(editor::productMindMapProvider(productId), [](const auto&) {});
        waitUntil([&] { return !container->read(editor::productMindMapProvider(productId)).isLoading(); }, 20000);
        return container->read(editor::productMindMapProvider(productId)).value();
    }
    // Returns the first node, in list order, whose title ends with the text, or nullptr. Matching
    // the end allows for words in front of the label, and "例11" is not taken for "例1".
    static editor::NodePtr nodeTitled(const editor::ProductMindMap& map, const QString& ending) {
        for (const auto& node : map.spectrum->nodes())
            if (node->title().endsWith(ending)) return node;
        return nullptr;
    }
    // Opens the node's preview from the page and answers its panel.
    NodePreviewPanel* openPreview(QWidget* page, std::int64_t productId, const QString& ending) {
        const auto map = productMap(productId);
        library::products::openProductNodePreview(page, *container, map, nodeTitled(*map, ending));
        // Opening is not awaited, so the page is polled for. After a timeout the caller gets
        // nullptr, which is why the tests assert the panel before using it.
        waitUntil([&] { return previewPage() != nullptr; }, 20000);
        auto* preview = previewPage();
        return preview ? preview->panel() : nullptr;
    }
    // The preview page on top (the modal's content itself, or inside it).
    NodePreviewPage* previewPage() const {
        auto* modal = host->topModal();
        if (!modal || !modal->content()) return nullptr;
        if (auto* page = qobject_cast<NodePreviewPage*>(modal->content())) return page;
        return modal->content()->findChild<NodePreviewPage*>();
    }

    // A closed page's push ends once its route is deleted and the wake-up
    // that follows has run; a test that ended before would leave the push
    // suspended, holding the page's arguments.
    void waitUntilGone(const QPointer<platform::ui::ModalRoute>& route) {
        waitUntil([&] { return route.isNull(); }, 5000);
        QTest::qWait(50);
    }

    std::unique_ptr<testing_support::LearningModel> learning;
    std::unique_ptr<testing_support::ProductPreviewCalls> previews;
    // Set by productMap() and closed in TearDown; it has no other use than keeping the provider
    // listened to.
    platform::state::Subscription keepMap;
};

// Puts one product in each of four moderation states and checks which buttons its page has: errata
// for passed and suspicious, rework for rejected, neither for pending.
TEST_F(PublishedPreviewTest, TheActionsFollowTheModerationState) {
    const auto passed = publishPassed(4101);
    addDraft(4102, "被驳回", 0);
    const auto rejected = *awaitValue(client->spectrumProduct().publishProduct(4102))->spectrumProduct()->id();
    publishing->reject(rejected);
    addDraft(4103, "审核中的", 0);
    // No moderation call follows for this one, so it stays as publishing left it, pending.
    const auto pending = *awaitValue(client->spectrumProduct().publishProduct(4103))->spectrumProduct()->id();
    addDraft(4104, "疑似的", 0);
    const auto suspicious = *awaitValue(client->spectrumProduct().publishProduct(4104))->spectrumProduct()->id();
    publishing->markSuspicious(suspicious);
    // One row for each product; render names the picture to take, and nullptr takes none.
    struct Case {
        std::int64_t productId;
        bool errata;
        bool rework;
        const char* render;
    };
    const Case cases[] = {{passed, true, false, "published_preview_passed"},
                          {rejected, false, true, "published_preview_rejected"},
                          {pending, false, false, "published_preview_pending"},
                          {suspicious, true, false, nullptr}};
    for (const auto& c : cases) {
        auto* page = show(new PublishedSpectrumPreviewPage(*container, c.productId));
        // The map must be there before the buttons are looked for. On a page that is still
        // loading, the checks for a missing button would pass for the wrong reason.
        ASSERT_TRUE(waitUntil([&] { return page->mindmap() != nullptr; }, 20000)) << c.productId;
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("published-preview-errata")) != nullptr, c.errata) << c.productId;
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("published-preview-rework")) != nullptr, c.rework) << c.productId;
        EXPECT_FALSE(page->mindmap()->showsEmptyState());
        if (c.render) {
            // Lets outstanding layout and paint events run before the picture is taken.
            QTest::qWait(200);
            render(*scope, QString::fromLatin1(c.render));
        }
    }
}

TEST_F(PublishedPreviewTest, AProblemNodeShowsItsStemAndFlowFromTheProduct) {
    const auto productId = publishPassed(4111);
    auto* page = show(new PublishedSpectrumPreviewPage(*container, productId));
    auto* panel = openPreview(page, productId, QStringLiteral("例1"));
    ASSERT_TRUE(panel);
    // The view, its flow block and the flow arrive at different times, so each link is tested
    // before the next one is followed.
    const bool shown = waitUntil([&] { return panel->problemView() && panel->problemView()->flowBlock() &&
                                       panel->problemView()->flowBlock()->shownFlow(); }, 20000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(panel->tabs()->count(), 1);
    // The stem came from the server's view, its image by its address.
    const auto stem = panel->problemView()->stemController()->document().toJson().dump();
    EXPECT_NE(stem.find("\"image\""), std::string::npos);
    EXPECT_EQ(stem.find("cos://"), std::string::npos);
    // The problem is loaded in three calls: the node, the problem by its token and the flow by the
    // same kind of token. One of each shows that nothing is loaded twice.
    EXPECT_EQ(callsOf("problem", "getProductProblemPreviewNode"), 1u);
    EXPECT_EQ(callsOf("problem", "getProductPreviewProblemByToken"), 1u);
    EXPECT_EQ(callsOf("problem", "getProductPreviewSolutionFlowByProblemToken"), 1u);
    QTest::qWait(300);
    render(*scope, QStringLiteral("node_preview_problem"));
    // Escape closes the page, and its push ends.
    const QPointer<platform::ui::ModalRoute> route = host->topModal();
    // The key goes straight to the modal's content, so this check does not depend on which widget
    // has the focus.
    QTest::keyClick(route->content(), Qt::Key_Escape);
    waitUntilGone(route);
    EXPECT_TRUE(route.isNull());
    EXPECT_EQ(host->topModal(), nullptr);
}

TEST_F(PublishedPreviewTest, AFailedFlowIsShownWithARetryThatLoadsIt) {
    const auto productId = publishPassed(4121);
    const auto map = productMap(productId);
    // The failure is keyed by the problem's content id, so the map is loaded first to find it, and
    // it must be set before the preview asks for the flow. It applies to one request, which leaves
    // the retry free to succeed.
    previews->failFlowOnce(nodeTitled(*map, QStringLiteral("例2"))->problems().front()->contentId()->toString());
    auto* page = show(new PublishedSpectrumPreviewPage(*container, productId));
    auto* panel = openPreview(page, productId, QStringLiteral("例2"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("flow-load-failure")); }, 20000));
    // The stem still shows.
    EXPECT_TRUE(panel->problemView()->stemController());
    render(*scope, QStringLiteral("node_preview_flow_failed"));
    auto* retry = panel->findChild<platform::ui::Button*>(QStringLiteral("flow-load-retry"));
    ASSERT_TRUE(retry);
    retry->click();
    EXPECT_TRUE(waitUntil([&] { return panel->problemView()->flowBlock()->shownFlow() != nullptr; }, 20000));
    // The failed request counts as well: one that failed and one from the retry make 2.
    EXPECT_EQ(callsOf("problem", "getProductPreviewSolutionFlowByProblemToken"), 2u);
}

// The retry button goes with the failure it sat in; the key focus must not
// go with it to the flow canvas that replaces it, where Escape no longer
// reaches the page.
TEST_F(PublishedPreviewTest, EscapeClosesThePageAfterARetry) {
    const auto productId = publishPassed(4122);
    const auto map = productMap(productId);
    previews->failFlowOnce(nodeTitled(*map, QStringLiteral("例2"))->problems().front()->contentId()->toString());
    auto* page = show(new PublishedSpectrumPreviewPage(*container, productId));
    // Qt reports a focus widget only for an active window, and the focus is what this test is
    // about.
    scope->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    auto* panel = openPreview(page, productId, QStringLiteral("例2"));
    ASSERT_TRUE(panel);
    // Waits for the button to be visible, not merely to exist, since it is about to be focused and
    // clicked with the mouse.
    ASSERT_TRUE(waitUntil([&] {
        auto* retry = panel->findChild<QWidget*>(QStringLiteral("flow-load-retry"));
        return retry && retry->isVisible();
    }, 20000));
    auto* retry = panel->findChild<platform::ui::Button*>(QStringLiteral("flow-load-retry"));
    // Puts the focus on the button outright, whatever its focus policy does with a click.
    retry->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->problemView()->flowBlock()->shownFlow() != nullptr; }, 20000));
    const QPointer<platform::ui::ModalRoute> route = host->topModal();
    // Read only after the flow has replaced the failure, so Escape goes to the widget a real key
    // press would reach. With no focus widget it goes to the window.
    auto* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : scope.get(), Qt::Key_Escape);
    waitUntilGone(route);
    EXPECT_TRUE(route.isNull());
}

TEST_F(PublishedPreviewTest, ASectionShowsItsStoredLectureText) {
    const auto productId = publishPassed(4131);
    const auto map = productMap(productId);
    editor::NodePtr section;
    // There is no break, so the last section with a stored lecture text is taken; section stays
    // null when there is none.
    for (const auto& node : map->spectrum->nodes())
        if (node->kind() == models::ServerNodeKind::section && node->introBody()) section = node;
    ASSERT_TRUE(section);
    auto* page = show(new PublishedSpectrumPreviewPage(*container, productId));
    // The node is chosen by kind and not by title, so the preview is opened directly and not
    // through openPreview().
    library::products::openProductNodePreview(page, *container, map, section);
    ASSERT_TRUE(waitUntil([&] { return host->topModal() && host->topModal()->content()->findChild<SectionPreviewContent*>(); }, 20000));
    auto* content = host->topModal()->content()->findChild<SectionPreviewContent*>();
    EXPECT_TRUE(content->controller());
    EXPECT_FALSE(content->findChild<QWidget*>(QStringLiteral("section-preview-unreadable")));
    EXPECT_EQ(callsOf("problem", "getProductSectionPreviewNode"), 1u);
    QTest::qWait(300);
    render(*scope, QStringLiteral("node_preview_section"));
}

TEST_F(PublishedPreviewTest, AnotherAuthorsProductIsNotPreviewed) {
    addDraft(4141, "他人的题谱", 0, account_testing::kUserB);
    // The product is marked as passed, so its moderation state cannot be the reason for the
    // refusal.
    Json product{{"__className__", "SpectrumProduct"}, {"id", 9141},        {"spectrumId", 4141},
                 {"spectrum", physics.editSpectrum->spectrum()->toJson()},   {"name", "他人的"},
                 {"price", 0.0},                      {"discribtion", ""},   {"moderationStatus", "passed"},
                 {"authorId", account_testing::kUserB.toStdString()},        {"publishedDisplayOrder", 0}};
    spectra->addProduct(9141, account_testing::kUserB, product);
    // Taken from the same spectrum that the product embeds, so the node does exist in it and the
    // author is what differs.
    const auto node = physics.editSpectrum->spectrum()->nodes().front();
    const auto failure = awaitFailure(client->problem().getProductProblemPreviewNode(9141, node->id()));
    // The refusal reads as "no published spectrum found", not as a denied access.
    EXPECT_EQ(serverMessage(failure), QStringLiteral("未查到已发布题谱"));
}

}  // namespace
}  // namespace library_testing
