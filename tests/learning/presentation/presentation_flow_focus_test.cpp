// When a lit clue may move the presented flow's viewport: a revealed step
// holds it, a hidden one parks it, and only a change of the clue's place
// lets the clue move it again.
#include "learning/presentation/presentation_flow_focus.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

using After = PresentationFlowFocus::AfterFrame;

const protocol::Uuid kStep2 = protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000002"));
const protocol::Uuid kStep3 = protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000003"));
const QString kPlaceA = QStringLiteral("clue:0");
const QString kPlaceB = QStringLiteral("clue:1");

TEST(PresentationFlowFocus, ARevealHoldsTheClueUntilTheStepIsShownAndItsPlaceChanges) {
    PresentationFlowFocus focus;
    EXPECT_TRUE(focus.appliesHighlightFocus());
    focus.countChanged(2, 3, kStep3, kPlaceA);
    EXPECT_EQ(focus.focusSegmentId(), kStep3);
    EXPECT_FALSE(focus.appliesHighlightFocus());
    // The same place asks nothing while the step is on its way.
    EXPECT_EQ(focus.onRequestKey(kPlaceB), After::nothing);

    EXPECT_TRUE(focus.selectionBroughtIntoView(kPlaceA));
    EXPECT_FALSE(focus.focusSegmentId());
    EXPECT_TRUE(focus.isParked());
    EXPECT_FALSE(focus.appliesHighlightFocus());
    EXPECT_EQ(focus.onRequestKey(kPlaceA), After::nothing);
    EXPECT_EQ(focus.onRequestKey(std::nullopt), After::nothing);
    EXPECT_EQ(focus.onRequestKey(kPlaceB), After::unpark);
    focus.unpark();
    EXPECT_TRUE(focus.appliesHighlightFocus());
    // A second report without a pending step changes nothing.
    EXPECT_FALSE(focus.selectionBroughtIntoView(kPlaceB));
}

TEST(PresentationFlowFocus, ParkedWithNoClueKnownTheFirstPlaceSeenIsTheOneToChangeFrom) {
    PresentationFlowFocus focus;
    focus.countChanged(0, 1, kStep2, std::nullopt);
    ASSERT_TRUE(focus.selectionBroughtIntoView(std::nullopt));
    EXPECT_EQ(focus.onRequestKey(kPlaceA), After::observe);
    focus.observe(kPlaceA);
    EXPECT_EQ(focus.onRequestKey(kPlaceA), After::nothing);
    focus.observe(kPlaceB);  // only the first is kept
    EXPECT_EQ(focus.onRequestKey(kPlaceB), After::unpark);
}

TEST(PresentationFlowFocus, AHideParksOnTheStepShownLastAndAResetForgetsEverything) {
    struct Row {
        const char* name;
        bool revealedFirst;
        std::optional<QString> trackerKey;
        std::optional<QString> unparkingKey;
    };
    const Row rows[] = {
        {"after a reveal still on its way", true, kPlaceA, kPlaceB},
        {"with a clue place known", false, kPlaceA, kPlaceB},
        {"with no clue place known", false, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PresentationFlowFocus focus;
        if (row.revealedFirst) focus.countChanged(2, 3, kStep3, row.trackerKey);
        focus.countChanged(3, 2, kStep2, row.trackerKey);
        EXPECT_TRUE(focus.isParked());
        EXPECT_FALSE(focus.focusSegmentId());
        EXPECT_FALSE(focus.appliesHighlightFocus());
        if (row.unparkingKey) {
            EXPECT_EQ(focus.onRequestKey(row.trackerKey), After::nothing);
            EXPECT_EQ(focus.onRequestKey(row.unparkingKey), After::unpark);
        } else {
            EXPECT_EQ(focus.onRequestKey(kPlaceA), After::observe);
        }
        focus.reset();
        EXPECT_TRUE(focus.appliesHighlightFocus());
        EXPECT_FALSE(focus.isParked());
    }
    // Hiding the only step parks nothing: there is no step to hold.
    PresentationFlowFocus empty;
    empty.countChanged(1, 0, std::nullopt, kPlaceA);
    EXPECT_FALSE(empty.isParked());
    EXPECT_FALSE(empty.appliesHighlightFocus());
}

}  // namespace
}  // namespace learning
