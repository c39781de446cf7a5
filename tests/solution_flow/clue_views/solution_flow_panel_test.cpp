/*
 * Shows the flow panel inside a state scope and an overlay host, as the fixture builds them, and
 * checks what it displays and what it hands back. The panel asks callbacks for its flow, its check
 * report and its load state; the fixture answers from members and records the editor and locate
 * requests that clicks send out. To change what a panel shows, a test alters the current flow or
 * the scripted load and then refreshes or waits for the load's notice. The full-screen dialog
 * opens in the overlay host, not inside the panel, and shares the panel's highlight controller.
 */
#include "solution_flow/canvas_views/canvas_test_fixture.h"

#include "app/dialogs/provider_scope.h"
#include "platform/async/timer.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "solution_flow/clues/empty_flow_preview.h"
#include "solution_flow/clues/flow_preview_body.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"
#include "solution_flow/clues/solution_flow_panel.h"
#include "solution_flow/model/flow_checks.h"

#include <QPointer>
#include <QTest>

namespace canvas_testing {
namespace {

using namespace solution_flow::clues;
namespace model = solution_flow::model;
using model::FlowPtr;

// Leaves out hidden labels. Visibility is asked relative to the given widget, so the answer does
// not depend on whether that widget is itself on screen.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget)) texts << label->text();
    return texts;
}

// A remote load that failed; its retry ends when the test says.
struct ScriptedLoad {
    // Kept apart from finishRetry, so that a test can clear the failure while the retry is still
    // running.
    bool failed = true;
    bool finishRetry = false;
    int retries = 0;
    platform::state::ObserverList<> changed;

    FlowLoadFailure failure() {
        // The callbacks read the flags through this object at each call, so a change made after
        // the panel was built is seen the next time it asks.
        return {.failed = [this] { return failed; },
                .retry = [this]() -> QCoro::Task<> {
                    // Counted when the retry starts, so a test can tell that it began long before
                    // it ends.
                    ++retries;
                    while (!finishRetry) co_await platform::async::sleepFor(std::chrono::milliseconds(40));
                    // Sent before the task completes, so observers run while whoever awaits the
                    // retry is still waiting. The notice does not touch the failed flag; the test
                    // has to set that beforehand.
                    changed.notify();
                },
                .observe = [this](std::function<void()> observer) { return changed.add(std::move(observer)); }};
    }
};

// Keeps the flow that panels resolve and the requests they send out. A test may show several
// panels one after another, and they all read the same current flow.
class SolutionFlowPanelTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        installSolutionFlowViews();
    }
    // The panel inside a state scope and an overlay host, as pages have it.
    SolutionFlowPanel* showPanel(SolutionFlowPanelInputs inputs, QSize size = {900, 1100}) {
        // The nesting is scope, overlay host, page, panel. Dialogs are later looked up under the
        // host, so the panel has to sit below one.
        auto* scope = new app::dialogs::ProviderScope(container);
        auto* overlay = new platform::ui::OverlayHost;
        scope->setChild(overlay);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Each call overwrites the panel and host members, which therefore point at the latest
        // panel only.
        panel = new SolutionFlowPanel(std::move(inputs));
        column->addWidget(panel);
        // The stretch takes the spare height of the page, so the panel keeps the height it asks
        // for and its preview height can be measured.
        column->addStretch();
        overlay->setChild(page);
        host = overlay;
        show(scope, size);
        settle(30);
        return panel;
    }
    SolutionFlowPanelInputs inputsFor(FlowPtr flow) {
        // Setting the flow is a side effect on the fixture: the callback below reads the member
        // when it is called, so a panel shown earlier also resolves the new flow from now on.
        current = std::move(flow);
        return {.scopeRefId = QStringLiteral("content-1"),
                .resolveFlow = [this] { return current; },
                .checkFlow = [](const FlowPtr& f) -> std::optional<model::SolutionFlowCheckReport> {
                    return model::validateSolutionFlow(f, std::nullopt);
                },
                .onOpenEditor = [this](QWidget*, const QString& ref) { opened << ref; },
                .onLocateIssue = [this](QWidget*, const QString&, const editor::SolutionFlowFocusRequest& request) {
                    located.push_back(request);
                },
                .showEditorButton = true};
    }

    platform::state::Container container;
    // Both pointers are set by showPanel and own nothing.
    platform::ui::OverlayHost* host = nullptr;
    SolutionFlowPanel* panel = nullptr;
    FlowPtr current;
    // Collects the id handed over at each request for the editor, so a test can check both the
    // count and the value.
    QStringList opened;
    std::vector<editor::SolutionFlowFocusRequest> located;
};

TEST_F(SolutionFlowPanelTest, ThePreviewHeightFollowsTheCardsWithinItsBoundsAndIgnoresSmallChanges) {
    const struct {
        double cards;
        double height;
    } cases[] = {{50, 240}, {80, 240}, {300, 460}, {440, 600}, {500, 600}};
    // The height is the cards plus 160, held between 240 and 600. Cards of 50 would give 210 and
    // are raised to 240, 300 gives 460, and 500 would give 660 and is cut to 600.
    for (const auto& c : cases) EXPECT_EQ(flowPanelPreviewHeight(c.cards), c.height) << c.cards;

    auto* shown = showPanel(inputsFor(showcase().flow));
    ASSERT_TRUE(shown->preview());
    // The showcase's cards are taller than 440: the canvas's report gives 600.
    EXPECT_EQ(shown->previewHeight(), 600);
    shown->applyContentHeight(243);  // 403, far from 600: taken
    EXPECT_EQ(shown->previewHeight(), 403);
    shown->applyContentHeight(244);  // 404, within 5 of 403: kept
    EXPECT_EQ(shown->previewHeight(), 403);
    // Checks the widget that holds the preview as well, so the kept height is also the one laid
    // out and not just a stored number.
    EXPECT_EQ(shown->preview()->parentWidget()->height(), 403);
    render(*shown, QStringLiteral("flow-panel-light"));

    // The editor button hands the scope's id on.
    ASSERT_TRUE(shown->editorButton());
    EXPECT_EQ(shown->editorButton()->text(), QStringLiteral("进入途衡编辑器"));
    QTest::mouseClick(shown->editorButton(), Qt::LeftButton);
    // Comparing the whole list proves that one click sent exactly one request.
    EXPECT_EQ(opened, QStringList{QStringLiteral("content-1")});

    useTheme(Brightness::dark);
    auto* dark = showPanel(inputsFor(showcase().flow));
    render(*dark, QStringLiteral("flow-panel-dark"));
}

TEST_F(SolutionFlowPanelTest, WithoutContentTheEmptyPreviewShowsAndOnlyAnAuthorPreviewShowsItsFailedLoad) {
    ScriptedLoad load;
    // The edges go along with the segments, since an edge would have nothing left to join.
    const FlowPtr emptyFlow = showcase().flow->copyWith(
        {.segments = std::vector<model::SegmentPtr>{}, .edges = std::vector<model::EdgePtr>{}});
    const struct {
        const char* name;
        FlowPtr flow;
        bool authorPreview;
        bool failure;
    } cases[] = {
        {"no flow", nullptr, false, false},
        {"no segments", emptyFlow, false, false},
        {"failed load, not an author preview", nullptr, false, false},
        {"failed load, author preview", nullptr, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto inputs = inputsFor(c.flow);
        inputs.authorPreview = c.authorPreview;
        // Every case gets the same failed load, so whether the failure is shown depends on the
        // author preview flag alone.
        inputs.loadFailure = load.failure();
        auto* shown = showPanel(std::move(inputs));
        EXPECT_FALSE(shown->preview());
        EXPECT_FALSE(shown->fullscreenButton());
        ASSERT_TRUE(shown->emptyPreview());
        EXPECT_EQ(shown->emptyPreview()->showsFailure(), c.failure);
        const auto texts = labelTexts(*shown);
        // The two texts exclude each other: where the failure shows, the plain empty text must be
        // missing, and the other way round.
        EXPECT_EQ(texts.contains(QStringLiteral("暂无途衡内容")), !c.failure) << texts.join('|').toStdString();
        EXPECT_EQ(texts.contains(QStringLiteral("途衡加载失败")), c.failure);
        // An author preview never opens the editor.
        EXPECT_EQ(shown->editorButton() != nullptr, !c.authorPreview);
    }
    // The last one: "重试" shows "正在重试..." with the button disabled until the retry ends.
    auto* empty = panel->emptyPreview();
    render(*panel, QStringLiteral("flow-panel-failed-light"));
    EXPECT_EQ(empty->hintLabel()->text(), QStringLiteral("点击下方按钮重试"));
    QTest::mouseClick(empty->retryButton(), Qt::LeftButton);
    settle(2);
    // The retry has started but cannot end, since it sleeps in a loop until finishRetry is set.
    // That holds the view in its retrying state for the checks that follow.
    EXPECT_EQ(load.retries, 1);
    EXPECT_TRUE(empty->retrying());
    EXPECT_EQ(empty->hintLabel()->text(), QStringLiteral("正在重试..."));
    EXPECT_FALSE(empty->retryButton()->isEnabled());
    render(*panel, QStringLiteral("flow-panel-retrying-light"));
    // Cleared before the retry is allowed to end, because the notice sent at its end makes the
    // view read the failure again.
    load.failed = false;
    load.finishRetry = true;
    settle(4);
    // No flow has arrived, so the same empty preview stays and only changes from the failure to
    // the plain text. The pointer taken before the click is still good here.
    EXPECT_FALSE(empty->retrying());
    EXPECT_FALSE(empty->showsFailure());
    EXPECT_TRUE(labelTexts(*panel).contains(QStringLiteral("暂无途衡内容")));

    useTheme(Brightness::dark);
    // Needed again because the retry above cleared it, and the callbacks read the live flag.
    load.failed = true;
    auto inputs = inputsFor(nullptr);
    inputs.authorPreview = true;
    inputs.loadFailure = load.failure();
    render(*showPanel(std::move(inputs)), QStringLiteral("flow-panel-failed-dark"));
    render(*showPanel(inputsFor(nullptr)), QStringLiteral("flow-panel-empty-dark"));
}

// A retry that brings the flow: its host refreshes the panel on the load's
// notice, which replaces the empty preview while the retry is still ending.
TEST_F(SolutionFlowPanelTest, ARetryThatBringsTheFlowReplacesTheFailureWithThePreview) {
    ScriptedLoad load;
    auto inputs = inputsFor(nullptr);
    inputs.authorPreview = true;
    inputs.loadFailure = load.failure();
    auto* shown = showPanel(std::move(inputs));
    // Plays the host's part. The flow is put in place before the refresh, because the panel
    // resolves it during that call.
    const auto refresh = load.changed.add([&] {
        if (load.finishRetry) current = showcase().flow;
        shown->refresh();
    });
    // A QPointer turns null when its widget is deleted, so the test can ask about the old view
    // after the panel has replaced it.
    const QPointer<EmptyFlowPreview> empty = shown->emptyPreview();
    ASSERT_TRUE(empty && empty->showsFailure());
    QTest::mouseClick(empty->retryButton(), Qt::LeftButton);
    // A loader forgets its failure as the retry starts; the view still says it retries.
    load.failed = false;
    settle(2);
    // The failed flag is already false here, so the view must go by its own running retry and not
    // by the flag alone; otherwise it would flash the plain empty text.
    EXPECT_TRUE(empty->showsFailure());
    EXPECT_EQ(empty->hintLabel()->text(), QStringLiteral("正在重试..."));
    load.finishRetry = true;
    settle(6);
    // The view is gone although its own retry sent the notice, so whatever runs after that retry
    // must not count on the view still existing.
    EXPECT_TRUE(empty.isNull());
    ASSERT_TRUE(shown->preview());
    EXPECT_TRUE(shown->fullscreenButton());
}

TEST_F(SolutionFlowPanelTest, WarningsLocateExceptInAnAuthorPreview) {
    const auto warning = testing_support::buildWarningFlow(QStringLiteral("content-1"));
    auto* shown = showPanel(inputsFor(warning));
    ASSERT_TRUE(shown->hasWarnings());
    ASSERT_TRUE(shown->warningButton());
    EXPECT_TRUE(shown->warningButton()->toolTip().contains(shown->warnings().messages.front()));
    render(*shown, QStringLiteral("flow-panel-warnings-light"));
    // Every warning with a place is a link; the button locates the first one.
    QList<QLabel*> lines = shown->findChildren<QLabel*>(QStringLiteral("flow-panel-warning"));
    // One line per issue, whether or not it can be located. The cast avoids comparing a signed
    // with an unsigned size.
    ASSERT_EQ(lines.size(), qsizetype(shown->warnings().issues.size()));
    std::size_t locatable = 0;
    // Counts the issues that lead somewhere, using the same two functions on the report, so the
    // expected number of links follows the flow and is not written down here.
    for (const auto& issue : shown->warnings().issues) locatable += hasTarget(focusRequestOf(issue)) ? 1 : 0;
    // Without this the link checks could pass on a flow that has no link at all.
    ASSERT_GT(locatable, 0u);
    EXPECT_TRUE(shown->warningButton()->isEnabled());
    QTest::mouseClick(shown->warningButton(), Qt::LeftButton);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_TRUE(hasTarget(located.front()));
    // The underline marks a line as a link. The click lands near the top left corner, where the
    // text begins, because the middle of a wide label may be blank.
    for (auto* line : lines)
        if (line->font().underline()) QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, 4));
    // The button's request is still in the list: with two locatable issues this expects 1 + 2 = 3.
    EXPECT_EQ(located.size(), 1 + locatable);

    // An author preview offers no locating and no editor.
    located.clear();
    auto inputs = inputsFor(warning);
    inputs.authorPreview = true;
    auto* author = showPanel(std::move(inputs));
    // The button remains in an author preview but is disabled.
    EXPECT_FALSE(author->warningButton()->isEnabled());
    EXPECT_FALSE(author->editorButton());
    // Here every line is clicked, not just underlined ones, to show that none of them sends a
    // request.
    for (auto* line : author->findChildren<QLabel*>(QStringLiteral("flow-panel-warning"))) {
        EXPECT_FALSE(line->font().underline());
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, 4));
    }
    EXPECT_TRUE(located.empty());

    useTheme(Brightness::dark);
    render(*showPanel(inputsFor(warning)), QStringLiteral("flow-panel-warnings-dark"));
}

TEST_F(SolutionFlowPanelTest, ClosingTheFullScreenPreviewRaisesTheGenerationAndFitsTheInlinePreviewAgain) {
    const auto flow = showcase();
    auto* shown = showPanel(inputsFor(flow.flow), {1100, 900});
    // The inline key ends in the generation, which starts at 0. The full-screen key has none and
    // so stays the same however often the dialog is opened.
    EXPECT_EQ(shown->inlineViewportKey(), QStringLiteral("embed-preview:problem:content-1:g0"));
    EXPECT_EQ(shown->fullscreenViewportKey(), QStringLiteral("embed-fullscreen:problem:content-1"));
    // The author scrolls the inline preview: its place is kept.
    auto* canvas = shown->preview()->canvas();
    const auto wheelDown = [&] {
        QWidget* viewport = canvas->viewportWidget();
        QWheelEvent event(QPointF(100, 100), QPointF(viewport->mapToGlobal(QPoint(100, 100))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheelDown();
    settle(10);
    ASSERT_TRUE(shown->storedTransform());
    // Copied, because closing the dialog drops the stored place that the later check compares
    // with.
    const auto scrolled = *shown->storedTransform();

    QTest::mouseClick(shown->fullscreenButton(), Qt::LeftButton);
    settle(20);
    EXPECT_TRUE(shown->fullscreenOpen());
    // Searched under the overlay host, since the dialog is no child of the panel.
    auto* dialog = host->findChild<FlowPreviewDialog*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->preview());
    EXPECT_EQ(dialog->preview()->canvas()->params().viewportKey, shown->fullscreenViewportKey());
    // One highlight for both views.
    EXPECT_EQ(dialog->preview()->controller(), shown->controller());
    EXPECT_TRUE(labelTexts(*dialog).contains(QStringLiteral("途衡预览")));
    render(*dialog, QStringLiteral("flow-preview-dialog-light"));

    QTest::mouseClick(dialog->findChild<platform::ui::Button*>(QStringLiteral("flow-preview-close")), Qt::LeftButton);
    settle(20);
    EXPECT_FALSE(shown->fullscreenOpen());
    // Going from 0 to 1 turns the inline key's ending from g0 into g1, so the canvas no longer
    // returns to the place kept for the old key. The canvas itself is the same object as before;
    // only its parameters change.
    EXPECT_EQ(shown->generation(), 1);
    // The place scrolled to is forgotten: the preview fits anew.
    EXPECT_NE(canvas->transform().translateY(), scrolled.translateY());
    EXPECT_EQ(shown->preview()->canvas()->params().viewportKey, QStringLiteral("embed-preview:problem:content-1:g1"));
    EXPECT_TRUE(shown->preview()->canvas()->params().fitBeforeFocus);
    // Differing from the scrolled place would not be enough by itself, so the canvas must also
    // report that it has fitted.
    EXPECT_TRUE(shown->preview()->canvas()->fitted());

    useTheme(Brightness::dark);
    auto* dark = showPanel(inputsFor(flow.flow), {1100, 900});
    QTest::mouseClick(dark->fullscreenButton(), Qt::LeftButton);
    settle(20);
    ASSERT_TRUE(host->findChild<FlowPreviewDialog*>());
    render(*host, QStringLiteral("flow-preview-dialog-dark"));
}

TEST(FlowPreviewData, HasContentOnlyWithAFlowOfAtLeastOneSegment) {
    const auto flow = testing_support::buildShowcaseFlow({.contentId = QStringLiteral("content-1")}).flow;
    const auto bare = flow->copyWith({.segments = std::vector<solution_flow::model::SegmentPtr>{}});
    const struct {
        FlowPtr flow;
        bool hasContent;
    } cases[] = {{nullptr, false}, {bare, false}, {flow, true}};
    int checked = 0;
    // The counter shows how often the check is asked for, which the returned data alone cannot
    // tell.
    SolutionFlowPanelInputs inputs{.checkFlow = [&](const FlowPtr& f) -> std::optional<model::SolutionFlowCheckReport> {
        ++checked;
        return model::validateSolutionFlow(f, std::nullopt);
    }};
    for (const auto& c : cases) {
        const auto data = flowPreviewDataOf(c.flow, inputs);
        EXPECT_EQ(data.hasContent, c.hasContent);
        // A flow without segments has no content but is still checked; only a null flow skips the
        // check and leaves the report unset.
        EXPECT_EQ(data.checkReport.has_value(), c.flow != nullptr) << "a missing flow is not checked";
        EXPECT_EQ(data.flow, c.flow);
    }
    // Three cases, of which the null one is skipped, so two checks.
    EXPECT_EQ(checked, 2);
}

TEST_F(SolutionFlowPanelTest, AChildNodeCardOpensThroughThePanelInBothPreviewsButNeverInAnAuthorPreview) {
    const auto child = protocol::Uuid::parse(QStringLiteral("c41d0000-0000-4000-8000-000000000001"));
    // The showcase's child problem gets the same id as the node below, which is how the lookup
    // finds it.
    const auto shown = testing_support::buildShowcaseFlow({.contentId = QStringLiteral("content-1"), .childProblemId = child});
    const auto node = protocol::models::ServerNode::create({.id = child,
                                                            .childrenIds = std::vector<protocol::Uuid>{},
                                                            .title = QStringLiteral("子题"),
                                                            .kind = protocol::models::ServerNodeKind::problem,
                                                            .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>{}});
    for (const bool authorPreview : {false, true}) {
        // These locals hide the fixture's member of the same name, which collects ids; here the
        // opened nodes themselves are wanted, fresh for each round.
        std::vector<editor::NodePtr> opened;
        std::vector<QWidget*> contexts;
        auto inputs = inputsFor(shown.flow);
        inputs.authorPreview = authorPreview;
        // Answers only for the one child and gives null for any other id.
        inputs.childLookup = [node](const protocol::Uuid& id) { return id == node->id() ? node : nullptr; };
        inputs.onOpenChildNode = [&](QWidget* context, const editor::NodePtr& tapped) {
            contexts.push_back(context);
            opened.push_back(tapped);
        };
        auto* panel = showPanel(std::move(inputs), {1100, 900});
        ASSERT_TRUE(panel->preview());
        const auto& inline_ = panel->preview()->canvas()->params();
        ASSERT_TRUE(inline_.childLookup);
        EXPECT_EQ(inline_.childLookup(child), node) << "the cards resolve their child through the panel";
        // In an author preview the callback is absent altogether, not merely idle, so a card can
        // tell that there is nothing to open.
        EXPECT_EQ(bool(inline_.onOpenChildNode), !authorPreview) << authorPreview;
        // Called directly in place of a tap, which leaves the card's own hit testing out of this
        // test.
        if (inline_.onOpenChildNode) inline_.onOpenChildNode(node);

        QTest::mouseClick(panel->fullscreenButton(), Qt::LeftButton);
        settle(20);
        auto* dialog = host->findChild<FlowPreviewDialog*>();
        ASSERT_TRUE(dialog && dialog->preview());
        const auto& fullscreen = dialog->preview()->canvas()->params();
        EXPECT_EQ(bool(fullscreen.onOpenChildNode), !authorPreview);
        if (fullscreen.onOpenChildNode) fullscreen.onOpenChildNode(node);
        if (authorPreview) {
            EXPECT_TRUE(opened.empty());
        } else {
            // The inline preview was used first and the dialog second, and the indexes below
            // depend on that order.
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[0], node);
            EXPECT_EQ(contexts[0], panel->preview()) << "the page opens over the preview that was tapped";
            EXPECT_EQ(contexts[1], dialog->preview());
        }
        // Closed within the round, so that the next panel starts without a dialog from this one.
        platform::ui::closeModalOf(dialog);
        settle(20);
    }
}

TEST_F(SolutionFlowPanelTest, TheFullScreenPreviewOfAFlowWithoutSegmentsSaysSo) {
    const auto bare = showcase().flow->copyWith({.segments = std::vector<solution_flow::model::SegmentPtr>{}});
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        auto* shown = showPanel(inputsFor(bare));
        EXPECT_FALSE(shown->fullscreenButton()) << "nothing to open full-screen";
        // The panel offers no button for such a flow, so the dialog is built directly. Its content
        // flag comes from the same rule the panel's data uses.
        auto* dialog = show(new FlowPreviewDialog({.flow = bare, .hasContent = flowPreviewHasContent(bare)},
                                                  inputsFor(bare), nullptr, nullptr,
                                                  QStringLiteral("embed-fullscreen:problem:content-1"), {600, 400}),
                            {640, 440});
        EXPECT_FALSE(dialog->preview());
        EXPECT_TRUE(labelTexts(*dialog).contains(QStringLiteral("暂无途衡内容")));
        // The title stays even when there is nothing to preview.
        EXPECT_TRUE(labelTexts(*dialog).contains(QStringLiteral("途衡预览")));
        render(*dialog, brightness == Brightness::dark ? QStringLiteral("flow-preview-empty-dark")
                                                       : QStringLiteral("flow-preview-empty-light"));
    }
}

TEST_F(SolutionFlowPanelTest, AHighlightIsClearedAfterTheFrameOnceItsClueIsGone) {
    const auto flow = showcase();
    auto* shown = showPanel(inputsFor(flow.flow));
    auto& controller = *shown->controller();
    controller.highlight(flow.citedClue.toString(), *flow.flow);
    settle(4);
    // Another version of the same flow that still holds the clue keeps it.
    current = flow.flow->copyWith({.scopeRefId = QStringLiteral("content-1")});
    // The copy is a new object, so the panel cannot go by the pointer: it has to look for the clue
    // in the new version.
    shown->refresh();
    settle(4);
    EXPECT_TRUE(controller.highlightedId());
    // Deleted elsewhere: cleared after the next frame, not before.
    current = flow.flow->copyWith({.propositionLedger = std::nullopt});
    shown->refresh();
    // The ledger is missing entirely here. This check must come before any settling, since it
    // shows that the refresh itself leaves the highlight alone and only the following frame clears
    // it.
    EXPECT_TRUE(controller.highlightedId());
    settle(2);
    EXPECT_FALSE(controller.highlightedId());
}

}  // namespace
}  // namespace canvas_testing
