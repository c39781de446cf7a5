// The small mechanisms other views build on: size reports, the side-pane
// offset and view resets.
#include "spectrum_editor/views/mindmap/layout/layout_size_report.h"
#include "spectrum_editor/views/mindmap/layout/side_pane_offset.h"
#include "spectrum_editor/views/mindmap/layout/view_reset.h"

#include <QMap>

#include <gtest/gtest.h>

#include <memory>

namespace mindmap::layout {
namespace {

TEST(LayoutReporterSize, ASizeIsReportedOnceUntilItChanges) {
    LayoutSizeReport report;
    EXPECT_EQ(report.lastReported(), std::nullopt);
    EXPECT_EQ(report.laidOut(QSizeF(100, 40)), QSizeF(100, 40));
    EXPECT_EQ(report.laidOut(QSizeF(100, 40)), std::nullopt);
    // Even a change too small for QSizeF's fuzzy == is a new size.
    EXPECT_EQ(report.laidOut(QSizeF(100, 40.0000000001)), QSizeF(100, 40.0000000001));
    EXPECT_EQ(report.laidOut(QSizeF(120, 40)), QSizeF(120, 40));
    EXPECT_EQ(report.lastReported(), QSizeF(120, 40));
}

TEST(LayoutSidePaneOffset, TheOffsetCentresThePaneAndIgnoresMovesOfHalfAPixel) {
    using Outcome = SidePaneOffset::Outcome;
    SidePaneOffset pane;
    EXPECT_EQ(pane.measure(900, std::nullopt), Outcome::measureAgainNextFrame);
    EXPECT_EQ(pane.offset(), std::nullopt);
    EXPECT_EQ(pane.measure(900, 100), Outcome::changed);
    EXPECT_EQ(pane.offset(), (900 - 138) / 2.0 - 100);
    struct Step {
        double paneTop;
        Outcome outcome;
        double kept;
    };
    const Step steps[] = {
        {100.4, Outcome::unchanged, 281},  // moved by 0.4
        {100.5, Outcome::unchanged, 281},  // by exactly 0.5
        {100.6, Outcome::changed, 280.4},  // by 0.6
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.paneTop);
        EXPECT_EQ(pane.measure(900, step.paneTop), step.outcome);
        EXPECT_DOUBLE_EQ(*pane.offset(), step.kept);
    }
}

TEST(LayoutViewReset, KeptStateIsDroppedOnlyWhenWhatIsShownChangesByValue) {
    // A learning problem view: the stem expands again for a new node or problem.
    using Shown = std::pair<QString, int>;
    bool stemExpanded = false;
    EXPECT_FALSE(resetWhenShownChanges(Shown{"n1", 0}, Shown{"n1", 0}, stemExpanded, true));
    EXPECT_FALSE(stemExpanded);
    EXPECT_TRUE(resetWhenShownChanges(Shown{"n1", 0}, Shown{"n1", 1}, stemExpanded, true));
    EXPECT_TRUE(stemExpanded);

    // An answer panel collapses for a new problem.
    bool answerExpanded = true;
    EXPECT_TRUE(resetWhenShownChanges(QString("p1"), QString("p2"), answerExpanded, false));
    EXPECT_FALSE(answerExpanded);

    // A learning screen drops what it kept for the previous access.
    QMap<QString, int> kept{{"step", 3}};
    EXPECT_FALSE(resetWhenShownChanges(7, 7, kept, {}));
    EXPECT_EQ(kept.size(), 1);
    EXPECT_TRUE(resetWhenShownChanges(7, 8, kept, {}));
    EXPECT_TRUE(kept.isEmpty());
}

}  // namespace
}  // namespace mindmap::layout
