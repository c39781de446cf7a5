/*
 * Checks how the places that cite a clue are found, stepped through and turned into focus
 * requests. The controller collects occurrences from a flow, keeps one current index and notifies
 * observers. resolveHighlightFocus turns that index into a target whose key joins clue id and
 * index, and applyHighlightFocus counts requests in a shared tracker and records the key after the
 * frame. A target whose key is already recorded makes no new request.
 */
#include "flow_fixtures.h"

#include "platform/async/frame_scheduler.h"
#include "solution_flow/model/proposition_highlight.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// Clue 50 is cited twice in segment 1's derivation, once in segment 2's
// output, once in its current conditions (not an occurrence), once in clue
// 51's content; segment 3 only introduces it.
FlowPtr citingFlow() {
    // Segments are listed in flow order and the ledger last, which fixes the indexes later tests
    // rely on: 0 and 1 in segment 1, 2 in segment 2, 3 in the content of clue 51.
    return flow({.segments = {segment({.id = 1, .derivation = delta({QStringLiteral("a"), 50, 50})}),
                              segment({.id = 2, .conditions = delta({50}), .output = delta({50})}),
                              segment({.id = 3, .intros = std::vector<int>{50}})},
                 .edges = chain({1, 2, 3}),
                 .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("v")}),
                                  clue({.id = 51, .text = QStringLiteral("w"), .content = delta({50})})}});
}

// The whole text must be a hyphenated UUID. Case does not matter, but nothing is trimmed, so a
// trailing space is refused.
TEST(PropositionHighlight, ClueIdTest) {
    const struct {
        QString text;
        bool expected;
    } cases[] = {
        {idText(7), true},
        {idText(7).toUpper(), true},
        {QString(), false},
        {QStringLiteral("not-a-uuid"), false},
        {idText(7) + QLatin1Char(' '), false},
        {QStringLiteral("0000000000004000800000000000007"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(PropositionHighlightController::isUuidText(c.text), c.expected) << c.text.toStdString();
}

// Four places, not six: the embed in segment 2's conditions and the introduction in segment 3 do
// not count.
TEST(PropositionHighlight, OccurrencesAreSegmentAndLedgerEmbedsOnly) {
    const auto f = citingFlow();
    const auto occurrences = PropositionHighlightController::occurrencesOf(idText(50), *f);
    ASSERT_EQ(occurrences.size(), 4u);
    EXPECT_EQ(occurrences[0].segId, id(1));
    EXPECT_EQ(occurrences[1].segId, id(1));  // two embeds in one field: two places
    EXPECT_EQ(occurrences[2].segId, id(2));
    // A ledger place belongs to no segment; hostPropId names the clue whose content holds the
    // embed instead.
    EXPECT_EQ(occurrences[3].segId, std::nullopt);
    EXPECT_EQ(occurrences[3].source, OccurrenceSource::ledger);
    EXPECT_EQ(occurrences[3].hostPropId, id(51));
    EXPECT_TRUE(PropositionHighlightController::occurrencesOf(QStringLiteral("x"), *f).empty());
}

// The choice falls through in order: the preferred segment, the same place, another place in the
// same segment, then 0. The middle two need the same clue as before and an index inside the
// previous list.
TEST(PropositionHighlight, PickKeepsThePlaceOrTheSegment) {
    using O = PropositionOccurrence;
    const O a{id(1), QStringLiteral("k1"), OccurrenceSource::segmentEmbed, {}};
    const O b{id(2), QStringLiteral("k2"), OccurrenceSource::segmentEmbed, {}};
    const O b2{id(2), QStringLiteral("k2b"), OccurrenceSource::segmentEmbed, {}};
    const O ledger{std::nullopt, QStringLiteral("k9"), OccurrenceSource::ledger, id(51)};
    // In the step key row the old place b is gone, but b2 at index 1 lies in the same segment and
    // is taken. A lost ledger place has no segment to match, so it ends at 0, as does index 5 in a
    // list of two.
    const struct {
        const char* name;
        std::vector<O> now;
        int previousIndex;
        std::vector<O> previous;
        bool same;
        std::optional<Uuid> preferred;
        int expected;
    } cases[] = {
        {"empty", {}, 0, {a}, true, {}, 0},
        {"preferred segment wins", {a, b}, 0, {a}, false, id(2), 1},
        {"preferred absent falls through", {a, b}, 0, {}, false, id(3), 0},
        {"another clue starts at 0", {a, b}, 1, {a, b}, false, {}, 0},
        {"index outside previous", {a, b}, 5, {a, b}, true, {}, 0},
        {"same place found", {a, b}, 0, {b}, true, {}, 1},
        {"same segment other step key", {a, b2}, 0, {b}, true, {}, 1},
        {"ledger place lost gives 0", {a, b}, 0, {ledger}, true, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropositionHighlightController::pickOccurrenceIndex(c.now, c.previousIndex, c.previous, c.same,
                                                                      c.preferred),
                  c.expected)
            << c.name;
}

// The rejected id notifies nobody. The final count of 8 is one for each later call: three
// highlights, three steps, one sync and one clear.
TEST(PropositionHighlight, HighlightStepClearAndNotifications) {
    const auto f = citingFlow();
    PropositionHighlightController controller;
    int notified = 0;
    const auto subscription = controller.observe([&] { ++notified; });
    controller.highlight(QStringLiteral("bad"), *f);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(controller.highlightedId());

    controller.highlight(idText(50), *f);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(controller.occurrences().size(), 4u);
    controller.step(-1);  // wraps backwards
    EXPECT_EQ(controller.index(), 3);
    controller.step(1);
    EXPECT_EQ(controller.index(), 0);
    controller.step(2);
    // The same clue again keeps the current place.
    controller.highlight(idText(50), *f);
    EXPECT_EQ(controller.index(), 2);
    // A card in segment 2 prefers its own place.
    highlightPropositionPreferring(controller, *f, idText(50), id(1));
    EXPECT_EQ(controller.index(), 0);

    // Limiting the segments to 2 drops both places in segment 1, while the ledger place, having no
    // segment, is kept.
    syncPropositionOccurrences(controller, *f, idText(50), {id(2)});
    ASSERT_EQ(controller.occurrences().size(), 2u);  // segment 2 and the ledger content
    controller.clear();
    EXPECT_FALSE(controller.highlightedId());
    EXPECT_TRUE(controller.occurrences().empty());
    EXPECT_EQ(notified, 8);
}

TEST(PropositionHighlight, OneOccurrenceStillNotifiesAndKeepsTheKey) {
    const auto f = flow({.segments = {segment({.id = 1, .derivation = delta({50})})},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("v")})}});
    PropositionHighlightController controller;
    int notified = 0;
    const auto subscription = controller.observe([&] { ++notified; });
    controller.highlight(idText(50), *f);
    const auto key = resolveHighlightFocus(*f, std::nullopt, controller).key;
    // With a single place the step wraps to the same index. Observers are still told, but the key
    // does not change.
    controller.step(1);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(resolveHighlightFocus(*f, std::nullopt, controller).key, key);
}

TEST(PropositionHighlight, ResolveFocus) {
    const auto f = citingFlow();
    PropositionHighlightController controller;
    EXPECT_TRUE(resolveHighlightFocus(*f, std::nullopt, controller).isEmpty());

    controller.highlight(idText(50), *f);
    const auto target = resolveHighlightFocus(*f, std::nullopt, controller);
    ASSERT_TRUE(target.viewportRequest);
    EXPECT_EQ(target.key, idText(50) + QStringLiteral(":0"));
    EXPECT_EQ(target.viewportRequest->segment, id(1));
    EXPECT_EQ(target.viewportRequest->mode, FlowFocusViewportMode::centerPreserveScale);

    // Already there: the id and the key, no request.
    const auto again = resolveHighlightFocus(*f, target.key, controller);
    EXPECT_FALSE(again.viewportRequest);
    EXPECT_EQ(again.key, target.key);

    // A ledger occurrence asks for no segment.
    controller.step(-1);
    // Stepping back from 0 reaches index 3, the ledger place. Its key is new, so a request is
    // still made.
    const auto ledger = resolveHighlightFocus(*f, target.key, controller);
    ASSERT_TRUE(ledger.viewportRequest);
    EXPECT_EQ(ledger.viewportRequest->segment, std::nullopt);

    // The occurrence's segment is gone from the shown flow.
    controller.step(-1);  // segment 2
    const auto without = flow({.segments = {segment({.id = 1})}});
    // Index 2 lies in segment 2, which this flow lacks, so the target is empty despite the
    // highlighted clue.
    EXPECT_TRUE(resolveHighlightFocus(*without, std::nullopt, controller).isEmpty());
}

TEST(PropositionHighlight, ApplyFocusRecordsAfterTheFrameUnlessANewerRequestCame) {
    auto tracker = std::make_shared<HighlightScrollTracker>();
    const HighlightFocusTarget first{std::nullopt, QStringLiteral("a"), QStringLiteral("a:0")};
    const HighlightFocusTarget second{std::nullopt, QStringLiteral("a"), QStringLiteral("a:1")};
    applyHighlightFocus(first, tracker, true);
    applyHighlightFocus(second, tracker, true);
    // Requests are counted at once, but lastKey waits for the post-frame callbacks and is still
    // unset here.
    EXPECT_EQ(tracker->requestCount, 2);
    EXPECT_FALSE(tracker->lastKey);
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(tracker->lastKey, QStringLiteral("a:1"));

    applyHighlightFocus(second, tracker, true);  // already recorded
    EXPECT_EQ(tracker->requestCount, 2);
    applyHighlightFocus({}, tracker, true);  // empty target
    EXPECT_EQ(tracker->requestCount, 2);
    // Passing false clears the key at once, without waiting for a frame, and still raises the
    // count to 3.
    applyHighlightFocus(second, tracker, false);
    EXPECT_FALSE(tracker->lastKey);
    EXPECT_EQ(tracker->requestCount, 3);

    // A tracker gone before the frame is left alone.
    auto gone = std::make_shared<HighlightScrollTracker>();
    applyHighlightFocus(first, gone, true);
    // This drops the test's own reference while a callback is pending, and the callbacks must
    // still run without failing.
    gone.reset();
    platform::async::runPostFrameCallbacks();
}

}  // namespace
}  // namespace solution_flow::model
