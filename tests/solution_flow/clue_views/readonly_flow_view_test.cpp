/*
 * Drives the read-only flow view as a user would: a test shows real widgets, lets them settle,
 * clicks or scrolls, and then reads back widget state, pixels or heights. Taps and direct calls
 * both end in the highlight controller, and the overlay, its trace bar and the canvas cards are
 * checked against that one highlight. Settling between an action and its check matters, because
 * the canvas lays out and paints from the event loop. Smaller tests cover the overlay's limits,
 * the tap rule and the stored clue format without a whole view. The last test needs no widgets: it
 * runs the seeded flows through the save check.
 */
#include "solution_flow/canvas_views/canvas_test_fixture.h"

#include "app/shared_views/shared_view_factories.h"
#include "platform/ui/button.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/clues/proposition_embed_card.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "solution_flow/clues/proposition_trace_bar.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"
#include "solution_flow/segments/canvas_segment_card.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <any>
#include <climits>

namespace canvas_testing {
namespace {

using namespace solution_flow::clues;
namespace segments = solution_flow::segments;
namespace model = solution_flow::model;

// Installs the solution flow views on top of the canvas fixture, so the slot test finds its
// factory registered. The base SetUp runs first.
class ReadonlyFlowViewTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        installSolutionFlowViews();
    }
    // Clicks the first clue card of a segment's card.
    static void tapClueIn(ReadonlySolutionFlowView& view, const protocol::Uuid& segment) {
        // Hit testing works in the card's own coordinates, so the found point is added to the
        // card's top left corner in the viewport. The sum applies no zoom: it holds while one card
        // unit is one viewport pixel.
        auto* canvas = view.canvas();
        const auto* card = canvas->preparedCard(segment);
        // A fatal assertion leaves only this helper, not the test that called it. The caller
        // carries on, so its own checks after the tap still run against a view where nothing was
        // tapped.
        ASSERT_TRUE(card);
        // Scans row by row in steps of 3 down and 6 across, so the topmost clue card wins and,
        // within a row, the leftmost. A clue card smaller than one step could be missed.
        for (double y = 0; y < card->height(); y += 3)
            for (double x = 0; x < card->width(); x += 6)
                if (card->hitAt({x, y}).kind == segments::CardHit::Kind::embed) {
                    const QPointF at = canvas->cardRectInViewport(segment).topLeft() + QPointF(x, y);
                    QTest::mouseClick(canvas->viewportWidget(), Qt::LeftButton, {}, at.toPoint());
                    return;
                }
        // Reached only when the whole grid held no clue card, since a hit returns at once.
        FAIL() << "no clue card";
    }
};

TEST_F(ReadonlyFlowViewTest, TappingAClueLightsItOpensTheOverlayAndTheTraceBarWalksItsOccurrences) {
    const auto flow = showcase();
    auto* view = show(new ReadonlySolutionFlowView({.flow = flow.flow}), {1000, 760});
    settle(40);
    // The empty merge segment is not shown; cards are labelled by position.
    EXPECT_FALSE(view->canvas()->scene().cards().find(flow.emptyMerge));
    // The label counts from one, so the segment at index 1 is step 2.
    EXPECT_EQ(view->canvas()->preparedCard(flow.flow->segments()[1]->id())->header().title, QStringLiteral("第2步"));
    ASSERT_TRUE(view->overlay());
    EXPECT_FALSE(view->overlay()->isExpanded());
    EXPECT_EQ(view->overlay()->badgeText(), QStringLiteral("5"));
    render(*view, QStringLiteral("readonly-flow-collapsed-light"));

    tapClueIn(*view, flow.flow->segments()[1]->id());
    settle(20);
    // The controller is held by reference, so the checks below read its present state after each
    // click and not a snapshot.
    const auto& controller = *view->controller();
    ASSERT_TRUE(controller.highlightedId());
    EXPECT_EQ(*controller.highlightedId(), flow.citedClue.toString());
    EXPECT_TRUE(view->overlay()->isExpanded());
    auto* bar = view->overlay()->traceBar();
    ASSERT_TRUE(bar);
    // The counter starts at 1, and the tap itself selects the first of the clue's four
    // occurrences.
    EXPECT_EQ(bar->counterText(), QStringLiteral("第 1 / 4 处"));
    // Every card citing the clue is lit: its clue card is drawn selected.
    render(*view, QStringLiteral("readonly-flow-lit-light"));

    // Next walks and the canvas centres the occurrence's card.
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    settle(30);
    EXPECT_EQ(bar->counterText(), QStringLiteral("第 2 / 4 处"));
    const auto* current = controller.currentOccurrence();
    // Both the occurrence and its segment id may be missing, and the next line dereferences both.
    ASSERT_TRUE(current && current->segId);
    const QRectF card = view->canvas()->cardRectInViewport(*current->segId);
    const double H = view->canvas()->viewportWidget()->height();
    // Either the card's centre lies within 2 pixels of the viewport's middle, or its top is at
    // most 1 pixel above the upper edge. The second arm admits a card that cannot be centred but
    // still shows from its top.
    EXPECT_TRUE(std::abs(card.center().y() - H / 2) < 2 || card.top() >= -1) << card.top();
    // Previous from the first wraps to the last.
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    // The walk stood at 2, so the first click goes to 1 and this one wraps to 4. The next button
    // then wraps the other way, from 4 to 1.
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    EXPECT_EQ(bar->counterText(), QStringLiteral("第 4 / 4 处"));
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(bar->counterText(), QStringLiteral("第 1 / 4 处"));

    // The theme changes before the second view is built. That view gets only the flow as input, so
    // the clue has to be tapped again to light it there.
    useTheme(Brightness::dark);
    auto* dark = show(new ReadonlySolutionFlowView({.flow = flow.flow}), {1000, 760});
    settle(30);
    render(*dark, QStringLiteral("readonly-flow-collapsed-dark"));
    tapClueIn(*dark, flow.flow->segments()[1]->id());
    settle(20);
    render(*dark, QStringLiteral("readonly-flow-lit-dark"));

    // Exit clears the highlight and collapses the overlay.
    QTest::mouseClick(dark->overlay()->traceBar()->exitButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dark->controller()->highlightedId());
    EXPECT_FALSE(dark->overlay()->isExpanded());
}

// Clue cards are drawn from pictures kept while they look the same: lighting
// the clue must still show on the cards that cite it, and clearing it again.
// Counted in the primary colour of a lit card, left of where the overlay opens.
TEST_F(ReadonlyFlowViewTest, ALitClueShowsOnItsCardsAndGoesWhenCleared) {
    const auto flow = showcase();
    auto* view = show(new ReadonlySolutionFlowView({.flow = flow.flow}), {1000, 760});
    settle(40);
    const auto segment = flow.flow->segments()[1]->id();
    // Taken from the canvas's own theme, so the count follows the accent colour in use and no
    // fixed value has to be kept in step.
    const QColor primary = view->canvas()->theme().colors.primary;
    // Settles before it grabs, so each count sees the cards as painted after the latest highlight
    // change.
    const auto primaryPixels = [&] {
        settle(4);
        const QRect card = view->canvas()->cardRectInViewport(segment).toAlignedRect();
        // Only the left half of the card is grabbed: a card 400 wide gives a picture 200 wide. The
        // open overlay therefore adds no primary pixels of its own.
        const QImage image = view->canvas()->viewportWidget()->grab(card.adjusted(0, 0, -card.width() / 2, 0)).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are summed, which lets softened edges count too. A
                // pixel off by 10 in each channel gives 30 and counts; one off by 15 in each gives
                // 45 and does not.
                if (std::abs(c.red() - primary.red()) + std::abs(c.green() - primary.green()) +
                        std::abs(c.blue() - primary.blue()) < 40)
                    ++count;
            }
        return count;
    };
    // A card that is not lit may hold some primary pixels already, so the later counts are judged
    // against this one and not against zero.
    const int plain = primaryPixels();
    // Set on the controller without a tap, so the cards must repaint because the highlight changed
    // and not because they were clicked.
    view->controller()->highlight(flow.citedClue.toString(), *flow.flow);
    const int lit = primaryPixels();
    EXPECT_GT(lit, plain + 100);
    view->controller()->clear();
    // The two bounds leave a gap. With 200 plain pixels a lit card needs at least 301 and a
    // cleared one at most 249, so no single count can satisfy both.
    EXPECT_LT(primaryPixels(), plain + 50);
}

// The panel is narrow: "因为小球从静止释放，光滑轨道，系统机械能守恒" takes two
// lines there, and its row must hold both rather than cut the second.
TEST_F(ReadonlyFlowViewTest, AClueThatWrapsInTheOpenOverlayGetsARowForBothLines) {
    const auto flow = showcase();
    auto* view = show(new ReadonlySolutionFlowView({.flow = flow.flow}), {1000, 760});
    settle(40);
    tapClueIn(*view, flow.flow->segments()[1]->id());
    settle(20);
    ASSERT_TRUE(view->overlay()->isExpanded());
    // Starts at the largest int so that the first row replaces it. With no row found, tallest
    // stays 0 and the assertion after the loop stops the test before the two are compared.
    int lowest = INT_MAX;
    int tallest = 0;
    for (const auto* row : view->overlay()->findChildren<QWidget*>()) {
        // The search returns descendants at every depth, so the rows are picked out by the prefix
        // of their object name.
        if (!row->objectName().startsWith(QStringLiteral("proposition-dialog-row-"))) continue;
        lowest = std::min(lowest, row->height());
        tallest = std::max(tallest, row->height());
    }
    ASSERT_GT(tallest, 0);
    // Rows of equal height differ by 0 and fail. A single-line row of 30 beside a wrapped one of
    // 48 differs by 18 and passes.
    EXPECT_GE(tallest - lowest, 12) << "one line: " << lowest << ", the wrapped clue: " << tallest;
}

TEST_F(ReadonlyFlowViewTest, AnotherFlowClearsTheHighlightAndAClueWithoutOccurrencesShowsTheNotice) {
    const auto flow = showcase();
    auto* view = show(new ReadonlySolutionFlowView({.flow = flow.flow}), {1000, 760});
    settle(30);
    // The reference is used across several setInputs calls, so the view has to keep one controller
    // for its whole life and not make a new one for each flow.
    auto& controller = *view->controller();
    // The unplaced clue of the warning flow has no occurrence.
    const auto warning = testing_support::buildWarningFlow(QStringLiteral("c2"));
    view->setInputs({.flow = warning});
    settle(20);
    // Relies on the builder putting the unplaced clue last in the ledger. If another clue is
    // appended there, this picks the wrong one.
    const auto unplaced = warning->propositionLedger()->back()->id();
    controller.highlight(unplaced.toString(), *warning);
    settle(10);
    ASSERT_TRUE(view->overlay()->traceBar());
    // With no occurrence there is nothing to count or walk: the notice takes the counter's place
    // and the next button is disabled, though the clue itself stays highlighted.
    EXPECT_EQ(view->overlay()->traceBar()->counterText(), kNoOccurrence);
    EXPECT_TRUE(view->overlay()->traceBar()->showsNotice());
    EXPECT_FALSE(view->overlay()->traceBar()->nextButton()->isEnabled());
    // The same flow again keeps the highlight; another one clears it.
    view->setInputs({.flow = warning});
    EXPECT_TRUE(controller.highlightedId());
    // Checked without settling in between, so the highlight must be dropped inside setInputs and
    // not on a later frame.
    view->setInputs({.flow = flow.flow});
    EXPECT_FALSE(controller.highlightedId());
}

TEST_F(ReadonlyFlowViewTest, TheSlotTakesItsInputsAndShowsNothingForAnotherType) {
    const auto& factory = app::shared_views::sharedViewFactories().readonlySolutionFlowView;
    ASSERT_TRUE(factory);
    // The widget comes back without a parent here, so the smart pointer deletes it when the test
    // ends.
    std::unique_ptr<QWidget> view(factory(std::any(ReadonlySolutionFlowViewInputs{.flow = showcase().flow})));
    EXPECT_TRUE(dynamic_cast<ReadonlySolutionFlowView*>(view.get()));
    // The slot takes a std::any, so the compiler cannot catch a wrong type. An int must give a
    // null widget and not throw.
    EXPECT_EQ(factory(std::any(42)), nullptr);
}

TEST_F(ReadonlyFlowViewTest, OverlayBadgeEmptyLedgerAndPanelHeight) {
    // The badge has three ranges: none at 0, the number itself from 1 to 9, and "9+" from 10 up.
    EXPECT_EQ(overlayBadgeText(0), std::nullopt);
    EXPECT_EQ(overlayBadgeText(9), QStringLiteral("9"));
    EXPECT_EQ(overlayBadgeText(10), QStringLiteral("9+"));
    // The overlays below share this controller, so the highlight set near the end reaches them
    // all.
    auto controller = std::make_shared<model::PropositionHighlightController>();
    const auto flow = showcase().flow;
    // Read-only with no clues: nothing at all.
    PropositionHighlightOverlay empty({.controller = controller, .flow = flow});
    // An empty size hint makes the overlay take no room in a layout.
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    // Author with no clues: the compact bar without a badge.
    PropositionHighlightOverlay author(
        {.controller = controller, .flow = flow, .mode = PropositionHighlightOverlayMode::author});
    EXPECT_EQ(author.sizeHint(), QSize(40, 40));
    EXPECT_EQ(author.badgeText(), std::nullopt);
    // Below 84 no trace bar.
    PropositionHighlightOverlayInputs low{.controller = controller, .ledger = *flow->propositionLedger(), .flow = flow};
    low.panelHeight = 83;
    PropositionHighlightOverlay short83(low);
    short83.expand();
    EXPECT_FALSE(short83.traceBar());
    // Only the height differs between the two overlays, which puts the limit exactly at 84, itself
    // included. Nothing is highlighted yet, so the bar depends here on the height alone.
    low.panelHeight = 84;
    PropositionHighlightOverlay tall84(low);
    tall84.expand();
    EXPECT_TRUE(tall84.traceBar());
    // The offset moves only the expanded panel.
    low.panelOffset = QPointF(-80, 0);
    PropositionHighlightOverlay offset(low);
    // A collapsed read-only overlay with clues is 44 square, against 40 for the author's bar
    // without clues, and the offset of -80 leaves it alone.
    EXPECT_EQ(offset.sizeHint(), QSize(44, 44));
    offset.expand();
    // The panel is 280 wide and moves 80 to the left, so the widget has to grow to 360 to cover
    // it.
    EXPECT_EQ(offset.sizeHint().width(), 280 + 80);
    // The author overlay stays collapsed on a new highlight; the handle
    // opens it.
    auto handle = std::make_shared<PropositionOverlayHandle>();
    // Copies the inputs as they stand now, with height 84 and offset -80, before the mode and the
    // handle are set.
    PropositionHighlightOverlayInputs authored = low;
    authored.mode = PropositionHighlightOverlayMode::author;
    authored.handle = handle;
    PropositionHighlightOverlay authorOverlay(authored);
    controller->highlight(showcase().citedClue.toString(), *flow);
    EXPECT_FALSE(authorOverlay.isExpanded());
    // The handle reaches the overlay through the inputs, and its reveal ends with true once the
    // overlay has opened.
    auto outcome = async_testing::observe(handle->reveal(showcase().citedClue));
    EXPECT_TRUE(outcome->done && outcome->value == true);
    EXPECT_TRUE(authorOverlay.isExpanded());
    // A handle given to no overlay must end with false and not leave its caller waiting.
    auto none = std::make_shared<PropositionOverlayHandle>();
    auto missing = async_testing::observe(none->reveal(std::nullopt));
    EXPECT_TRUE(missing->done && missing->value == false);
}

TEST_F(ReadonlyFlowViewTest, ANodeCardPreviewAtTheEndOfItsRangeScrollsTheListAroundIt) {
    auto* area = new QScrollArea();
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    auto* preview = new NodeCardFlowPreview(showcase().flow, false, true);
    preview->setFixedHeight(360);
    column->addWidget(preview);
    // The preview is 360 high and 2000 of space follows, far more than the window's 600, so the
    // surrounding area has room to scroll.
    column->addSpacing(2000);
    area->setWidget(list);
    area->setWidgetResizable(true);
    show(area, {900, 600});
    settle(40);
    QWidget* viewport = preview->canvas()->viewportWidget();
    // Sends one notch down, an angle delta of -120, straight to the canvas. Qt passes a wheel
    // event on to the parent widget when the receiver ignores it, which is how the list comes to
    // scroll.
    const auto wheelDown = [&] {
        QWheelEvent event(QPointF(100, 100), QPointF(viewport->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // Scrolls until the list first moves. The cap of 200 ends the loop if the preview keeps taking
    // the wheel, and the check on the list's position then fails.
    for (int i = 0; i < 200 && area->verticalScrollBar()->value() == 0; ++i) wheelDown();
    const double end = preview->canvas()->transform().translateY();
    EXPECT_LT(end, 0);
    const int before = area->verticalScrollBar()->value();
    EXPECT_GT(before, 0);
    wheelDown();
    // At its end the preview must not move at all, and the list takes the whole notch, which is
    // 120 pixels here.
    EXPECT_DOUBLE_EQ(preview->canvas()->transform().translateY(), end);
    EXPECT_EQ(area->verticalScrollBar()->value(), before + 120);
    // The flow's own step labels, not the position labels.
    EXPECT_NE(preview->canvas()->preparedCard(showcase().flow->segments()[1]->id())->header().title,
              QStringLiteral("第2步"));
}

TEST_F(ReadonlyFlowViewTest, ClueCardTapCountsOnlyWhenReleasedOnTheCard) {
    int taps = 0;
    // The order of calls matters: down and up record where the press went, and tap then decides
    // from the card's rectangle whether it counts.
    PropositionCardTapTarget target([&] { ++taps; });
    const QRectF card(10, 10, 100, 30);
    // The card spans 10 to 110 across and 10 to 40 down, so the release at 30, 25 is inside
    // although the pointer moved.
    target.tapDown({20, 20});
    target.tapUp({30, 25});
    target.tap(card);
    EXPECT_EQ(taps, 1);
    target.tapDown({20, 20});
    // Released at 300, right of the card, so the total stays at 1 although the press began on it.
    target.tapUp({300, 25});
    target.tap(card);
    EXPECT_EQ(taps, 1);
    target.tapDown({20, 20});
    // A cancelled press leaves no release to judge, so the tap that follows must not count, nor
    // fall back on an earlier one.
    target.tapCancel();
    target.tap(card);
    EXPECT_EQ(taps, 1);
}

// A clue stored in the wrapped form, as the seeded flows keep it, shows its
// words and formula, not its JSON.
TEST(ClueCardContent, AWrappedStoredContentIsTheClueDocument) {
    // The formula is JSON nested in strings twice: custom holds a document as text, and its math
    // entry holds another. The raw literal keeps each level of backslashes as stored.
    const QString formula = QStringLiteral(
        R"({"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"F=ma\\\"}\"}"}})");
    // Both stored shapes are tried, an object with an ops list and a bare list. Each must show the
    // words followed by one object replacement character in the formula's place.
    for (const auto& stored : {QStringLiteral(R"({"ops":[{"insert":"题设给出："},)") + formula + QStringLiteral("]}"),
                               QStringLiteral(R"([{"insert":"题设给出："},)") + formula + QStringLiteral("]")}) {
        ClueCardInputs in;
        in.displayText = stored;
        const solution_flow::clues::PropositionCardContent content(in);
        EXPECT_TRUE(content.isRich()) << stored.toStdString();
        EXPECT_EQ(content.shownText(400), QStringLiteral("题设给出：\uFFFC")) << stored.toStdString();
    }
}

TEST_F(ReadonlyFlowViewTest, CardGallery) {
    installClueCards();
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        useTheme(brightness);
        auto* gallery = new QWidget();
        auto* column = new QVBoxLayout(gallery);
        const auto& theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness);
        using content::embeds::PropositionCardSurface;
        using content::embeds::PropositionCardTone;
        // Each surface gets a row of seven cards: three tones, each plain and selected, and one
        // empty card at the end.
        for (const auto surface : {PropositionCardSurface::dialogRow, PropositionCardSurface::editableEmbed,
                                   PropositionCardSurface::segmentList, PropositionCardSurface::toolbar}) {
            auto* row = new QHBoxLayout();
            for (const auto tone : {PropositionCardTone::origin, PropositionCardTone::reuse, PropositionCardTone::fallback})
                for (const bool selected : {false, true}) {
                    ClueCardInputs in;
                    in.displayText = QStringLiteral("小球从静止释放");
                    in.palette = content::embeds::propositionCardPalette(theme, selected, tone, surface);
                    in.surface = surface;
                    in.emphasised = selected;
                    in.maxLines = 1;
                    row->addWidget(new PropositionEmbedCardView(in));
                }
            ClueCardInputs empty;
            empty.emptyLabel = QStringLiteral("（空线索）");
            empty.palette = content::embeds::propositionCardPalette(theme, false, PropositionCardTone::fallback, surface);
            // Has to follow the palette assignment above, which would otherwise overwrite the
            // muted text colour.
            empty.palette.text = theme.colors.mutedForeground;
            empty.surface = surface;
            row->addWidget(new PropositionEmbedCardView(empty));
            column->addLayout(row);
        }
        show(gallery, {1500, 300});
        render(*gallery, QStringLiteral("clue-card-gallery-") +
                             (brightness == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
}

}  // namespace
}  // namespace canvas_testing

#include "solution_flow/model/flow_checks.h"
#include "support/solution_flow/seeded_flow_builder.h"

namespace canvas_testing {
namespace {

// The stand-in seeds these flows into the spectrum an author saves: nothing
// in them may block a save, and the warning flow warns of its unplaced clue.
TEST(SeededFlowChecks, TheSeededFlowsPassTheSaveCheck) {
    const auto showcase = testing_support::buildShowcaseFlow({.contentId = QStringLiteral("c")});
    const auto report = solution_flow::model::validateSolutionFlow(showcase.flow, std::nullopt, true);
    EXPECT_TRUE(report.mustFix.empty()) << report.mustFix.size();
    const auto warning = solution_flow::model::validateSolutionFlow(
        testing_support::buildWarningFlow(QStringLiteral("c")), std::nullopt, true);
    // A warning must stay out of the list that blocks a save and still appear among the issues, so
    // both sides are checked.
    EXPECT_TRUE(warning.mustFix.empty());
    EXPECT_FALSE(warning.issueReport.issues.empty());
    // The large flow goes through introduceCitedClues first, and the check sees only the result.
    const auto seeded = solution_flow::model::validateSolutionFlow(
        testing_support::introduceCitedClues(testing_support::buildSeededFlow({.segments = 300})), std::nullopt, true);
    EXPECT_TRUE(seeded.mustFix.empty()) << seeded.mustFix.size();
}

}  // namespace
}  // namespace canvas_testing
