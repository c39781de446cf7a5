// The kind chip of a node: its shape and colour per kind.
#include "content/toolbar/node_kind_chip.h"
#include "platform/ui/theme_presets.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

const platform::ui::Theme& lightTheme() {
    static const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);
    return theme;
}

// The share of the 10 × 10 box a chip covers.
double coverage(protocol::models::ServerNodeKind kind) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintNodeKindChip(painter, QRectF(0, 0, 10, 10), kind, QColor(Qt::black), lightTheme());
    painter.end();
    double covered = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) covered += qAlpha(image.pixel(x, y)) / 255.0;
    }
    return covered / 100;
}

TEST(NodeKindChip, EachKindHasItsShapeAndColour) {
    using K = protocol::models::ServerNodeKind;
    // A 7.8 square with corners of 2 turned into a diamond, a square with
    // corners of 3, a circle.
    EXPECT_NEAR(coverage(K::section), (7.8 * 7.8 - (4 - 3.14159) * 4) / 100, 0.02);
    EXPECT_NEAR(coverage(K::directory), (100 - (4 - 3.14159) * 9) / 100, 0.02);
    EXPECT_NEAR(coverage(K::problem), 3.14159 * 25 / 100, 0.02);
    const auto& theme = lightTheme();
    EXPECT_EQ(nodeKindColor(K::section, theme), theme.colors.mutedForeground);
    EXPECT_EQ(nodeKindColor(K::directory, theme), theme.colors.secondaryForeground);
    EXPECT_EQ(nodeKindColor(K::problem, theme), theme.colors.primary);
}

}  // namespace
}  // namespace content::toolbar
