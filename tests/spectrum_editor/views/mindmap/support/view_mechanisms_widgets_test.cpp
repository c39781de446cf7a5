// The widget halves of the small mechanisms, frames pumped by hand: the size
// reporter and the side pane's offset.
#include "platform/async/frame_scheduler.h"
#include "spectrum_editor/views/mindmap/support/layout_reporter.h"
#include "spectrum_editor/views/mindmap/support/side_pane_offset_tracker.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace mindmap::support {
namespace {

using platform::async::runPostFrameCallbacks;

class MindmapSupport : public ::testing::Test {
protected:
    void SetUp() override { runPostFrameCallbacks(); }
};

TEST_F(MindmapSupport, TheReporterCallsOncePerNewSizeAfterTheFrame) {
    QWidget window;
    std::vector<QSizeF> reported;
    auto* reporter = new LayoutReporter([&](QSizeF size) { reported.push_back(size); }, &window);
    reporter->setChild(new QWidget);
    reporter->resize(100, 40);
    window.show();  // the first layout
    reporter->resize(100, 40);
    EXPECT_TRUE(reported.empty());
    runPostFrameCallbacks();
    EXPECT_EQ(reported, std::vector<QSizeF>{QSizeF(100, 40)});
    EXPECT_EQ(reporter->child()->size(), QSize(100, 40));
    // A new callback takes over without a call of its own.
    std::vector<QSizeF> later;
    reporter->setCallback([&](QSizeF size) { later.push_back(size); });
    runPostFrameCallbacks();
    EXPECT_TRUE(later.empty());
    reporter->resize(120, 40);
    runPostFrameCallbacks();
    EXPECT_EQ(later, std::vector<QSizeF>{QSizeF(120, 40)});
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(MindmapSupport, TheSidePaneMeasuresOnceLaidOutAndRebuildsOnlyForMovesOverHalfAPixel) {
    QWidget window;
    window.resize(400, 900);
    auto* pane = new QWidget(&window);
    pane->setGeometry(0, 100, 200, 300);
    int rebuilds = 0;
    auto* tracker = new SidePaneOffsetTracker(pane, [&] { ++rebuilds; });
    // Not shown yet: no laid-out box, so it measures again after the next frame.
    runPostFrameCallbacks();
    EXPECT_EQ(tracker->offset(), std::nullopt);
    window.show();
    runPostFrameCallbacks();
    ASSERT_TRUE(tracker->offset());
    EXPECT_EQ(*tracker->offset(), (900 - 138) / 2.0 - 100);
    EXPECT_EQ(rebuilds, 1);
    // The pane's top in window coordinates: a window 1 higher moves the
    // offset by 0.5, which keeps it; 2 higher move it by 1.
    window.resize(400, 901);
    runPostFrameCallbacks();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(*tracker->offset(), (900 - 138) / 2.0 - 100);
    window.resize(400, 902);
    runPostFrameCallbacks();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(*tracker->offset(), (902 - 138) / 2.0 - 100);
}

}  // namespace
}  // namespace mindmap::support
