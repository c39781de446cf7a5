#include "spectrum_editor/views/mindmap/layout/pan_zoom.h"

#include "test_map.h"

#include <gtest/gtest.h>

namespace mindmap::layout {
namespace {

TEST(LayoutPanZoom, TheFloorIsAQuarterOfTheFitScaleAndNeverAboveOne) {
    struct Case {
        QSizeF map;
        QSizeF viewport;
        double floor;
    };
    const Case cases[] = {
        {QSizeF(4000, 1000), QSizeF(1000, 1000), 0.0625},  // the width decides
        {QSizeF(1000, 8000), QSizeF(1000, 800), 0.025},    // the height decides
        {QSizeF(200, 100), QSizeF(1000, 800), 1.0},        // a small map is never shrunk
        {QSizeF(3000, 1000), QSizeF(0, 0), 1.0},           // no viewport yet
        {QSizeF(0, 0), QSizeF(1000, 800), 1.0},            // no map
        {QSizeF(1e9, 30), QSizeF(1000, 800), 2.5e-7},      // a huge map still has a floor above 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map.width());
        EXPECT_DOUBLE_EQ(minimumMapScale(c.map, c.viewport), c.floor);
    }
}

TEST(LayoutPanZoom, AHundredZoomOutStepsStopAtTheFloorAndACardIsStillHit) {
    testing::TestMap map;
    QStringList children;
    for (int i = 0; i < 400; ++i) {
        children << QStringLiteral("c%1").arg(i);
        map.problem(children.back());
    }
    map.problem("P", children).roots({"P"});
    const auto layout = map.layOut();
    PanZoom view;
    view.setSizes(layout.size(), QSizeF(1280, 800));
    EXPECT_EQ(view.transform(), ViewTransform{});

    const QPointF pointer(600, 400);
    for (int i = 0; i < 100; ++i) view.zoomAbout(pointer, 1 / 1.1);
    EXPECT_DOUBLE_EQ(view.transform().scale, view.minimumScale());
    EXPECT_DOUBLE_EQ(view.minimumScale(), minimumMapScale(layout.size(), QSizeF(1280, 800)));

    const int place = testing::placeOf(layout, "c200");
    const auto shown = view.transform().toView(layout.cardRectOf(place).center());
    const auto back = view.transform().toMap(shown);
    EXPECT_NEAR(back.x(), layout.cardRectOf(place).center().x(), 1e-6);
    EXPECT_EQ(layout.hitTest(back), place);

    // And it never grows beyond its natural size.
    for (int i = 0; i < 100; ++i) view.zoomAbout(pointer, 1.1);
    EXPECT_DOUBLE_EQ(view.transform().scale, 1.0);
}

TEST(LayoutPanZoom, ZoomKeepsThePointUnderThePointerAndPanningStaysInsideTheMargin) {
    PanZoom view(16);
    view.setSizes(QSizeF(4000, 3000), QSizeF(1000, 800));
    view.panBy(QPointF(-1500, -1000));
    const QPointF pointer(300, 200);
    const auto under = view.transform().toMap(pointer);
    view.zoomAbout(pointer, 0.8);
    const auto after = view.transform().toMap(pointer);
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);

    // Dragged far beyond any edge, the visible area stops 16 outside the map.
    view.setTransform(ViewTransform{});
    view.panBy(QPointF(500, 500));
    EXPECT_EQ(view.transform().translation, QPointF(16, 16));
    view.panBy(QPointF(-100000, -100000));
    EXPECT_EQ(view.transform().toMap(QPointF(1000, 800)), QPointF(4016, 3016));

    // A map narrower than the viewport keeps its start edge in that axis only.
    view.setSizes(QSizeF(600, 3000), QSizeF(1000, 800));
    view.panBy(QPointF(200, -50));
    EXPECT_EQ(view.transform().translation.x(), 0);
    EXPECT_LT(view.transform().translation.y(), 0);
}

}  // namespace
}  // namespace mindmap::layout
