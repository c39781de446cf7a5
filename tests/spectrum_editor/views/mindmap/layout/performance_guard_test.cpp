// A guard against a layout that stops growing linearly: 50,000 nodes lay out
// well within a generous limit even under the sanitizers, and a viewport over
// them paints only the cards it meets.
#include "random_map.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

namespace mindmap::layout {
namespace {

TEST(LayoutPerformanceGuard, FiftyThousandNodesLayOutInTimeAndAViewportPaintsOnlyWhatItMeets) {
    testing_support::RandomTreeOptions options;
    options.nodeCount = 50000;
    testing::RandomMap map(7, options);
    const auto& inputs = map.inputs;

    QElapsedTimer timer;
    timer.start();
    const auto layout = MindmapLayout::build(inputs);
    // Tens of milliseconds in an optimised build; a quadratic step would take minutes.
    EXPECT_LT(timer.elapsed(), 20000);
    ASSERT_EQ(int(layout.places().size()), 50000);

    const QRectF viewport(400, layout.size().height() / 3, 1920, 1080);
    QSet<int> painted;
    for (const auto& item : layout.itemsIn(viewport)) {
        if (item.kind == PaintItemKind::card) painted.insert(item.index);
    }
    QSet<int> meeting;
    for (int i = 0; i < int(layout.places().size()); ++i) {
        if (layout.cardRectOf(i).intersects(viewport)) meeting.insert(i);
    }
    EXPECT_FALSE(meeting.isEmpty());
    EXPECT_EQ(painted, meeting);
}

}  // namespace
}  // namespace mindmap::layout
