// Renders the fixture spectrum in light and dark, at scale 1 and zoomed out,
// into PNG files in $LORVAN_RENDER_DIR when set, so that the map can be
// looked at.

#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/mindmap/fixtures/fixture_spectrum.h"
#include "support/render_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace mindmap::canvas {
namespace {

using platform::ui::Brightness;

class MindmapFixtureRender : public ::testing::TestWithParam<Brightness> {
protected:
    void SetUp() override { mindmap::cards::installRichInlineTitles(); }
    void TearDown() override { cards::registerRichTitleRenderer(nullptr); }
};

TEST_P(MindmapFixtureRender, WritesTheMapAtScaleOneAndZoomedOut) {
    const auto fixture = testing::loadFixtureSpectrum();
    const auto brightness = GetParam();
    const QString suffix = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
    platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
    auto* view = new MindmapView(nullptr);
    scope.setChild(view);
    view->setConfig(testing::fixtureConfig(fixture, std::make_shared<testing::FixtureTaps>()));
    ASSERT_NE(view->canvas(), nullptr);
    const QSizeF map = view->canvas()->mapLayout().size();
    ASSERT_GT(map.width(), 600);

    // At scale 1, the whole map.
    scope.resize(map.toSize());
    scope.show();
    view->canvas()->setTransform({1, QPointF(0, 0)});
    const QImage full = scope.grab().toImage();
    EXPECT_EQ(full.size(), map.toSize());
    ASSERT_TRUE(testing_support::saveRender(full, QStringLiteral("mindmap-fixture-%1").arg(suffix)));

    // Details at twice the pixels: around the first root's nested
    // directories and around the third root's formulas.
    const auto& layout = view->canvas()->mapLayout();
    const auto cardContaining = [&](const QString& text) {
        for (const auto& node : fixture.nodes) {
            if (node->title().contains(text)) return layout.cardRectOf(layout.placesOf(node->id().toString()).front());
        }
        return QRectF();
    };
    int detailNumber = 0;
    for (const QString& around : {QStringLiteral("受力分析精讲"), QStringLiteral("库仑定律")}) {
        const QRect area(cardContaining(around).topLeft().toPoint() - QPoint(240, 160), QSize(800, 420));
        QImage detail(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
        detail.setDevicePixelRatio(2);
        detail.fill(Qt::transparent);
        QPainter painter(&detail);
        scope.render(&painter, QPoint(), QRegion(area));
        painter.end();
        ASSERT_TRUE(testing_support::saveRender(
            detail, QStringLiteral("mindmap-fixture-%1-detail-%2").arg(suffix).arg(++detailNumber)));
    }

    // Zoomed out: the floor lies a quarter below the scale at which the
    // whole map fits; the picture shows the map at that fit.
    scope.resize(900, 600);
    view->canvas()->zoomAbout(QPointF(0, 0), 1e-6);
    EXPECT_EQ(view->canvas()->transform().scale, view->canvas()->minimumScale());
    view->canvas()->setTransform({4 * view->canvas()->minimumScale(), QPointF(0, 0)});
    EXPECT_LT(view->canvas()->transform().scale, 1.0);
    const QImage small = scope.grab().toImage();
    ASSERT_TRUE(testing_support::saveRender(small, QStringLiteral("mindmap-fixture-%1-zoomed-out").arg(suffix)));

    // Halfway: readable, with the map panned into its middle.
    view->canvas()->setTransform({0.6, QPointF(-100, -120)});
    const QImage half = scope.grab().toImage();
    ASSERT_TRUE(testing_support::saveRender(half, QStringLiteral("mindmap-fixture-%1-scale-0.6").arg(suffix)));
}

INSTANTIATE_TEST_SUITE_P(MindmapThemes, MindmapFixtureRender, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "Dark" : "Light"; });

}  // namespace
}  // namespace mindmap::canvas
