#include "learning/presentation/brush_panel_position.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

TEST(BrushPanelPosition, storedTextsReadAsTheyShouldOrAreIgnored) {
    struct Row {
        std::optional<QString> text;
        std::optional<QPointF> position;
    };
    for (const auto& row : {
             Row{std::nullopt, std::nullopt},
             Row{QString(), std::nullopt},
             Row{QStringLiteral("0.5"), std::nullopt},
             Row{QStringLiteral("0.5,0.2,0.1"), std::nullopt},
             Row{QStringLiteral("a,0.2"), std::nullopt},
             // Not finite: ignored like any unreadable value.
             Row{QStringLiteral("nan,0"), std::nullopt},
             Row{QStringLiteral("1e999,0.5"), std::nullopt},
             Row{QStringLiteral("0,-inf"), std::nullopt},
             // Readable but outside the travel: clamped.
             Row{QStringLiteral("1.7,-3"), QPointF(1, 0)},
             Row{QStringLiteral("0.25,0.75"), QPointF(0.25, 0.75)},
         }) {
        EXPECT_EQ(decodeBrushPosition(row.text), row.position) << (row.text ? row.text->toStdString() : "none");
    }
    EXPECT_EQ(encodeBrushPosition({0, 1}), QStringLiteral("0.0,1.0"));
    EXPECT_EQ(encodeBrushPosition({1e-7, 0.25}), QStringLiteral("1e-7,0.25"));
}

TEST(BrushPanelPosition, travelOffsetsAndDragsStayInsideTheFreeArea) {
    const auto travel = brushPanelTravel({1000, 600}, kBrushPanelCollapsedSize);
    EXPECT_EQ(travel, QSizeF(756, 520));
    // A panel larger than the area has no travel on that axis.
    EXPECT_EQ(brushPanelTravel({200, 600}, kBrushPanelCollapsedSize).width(), 0);
    EXPECT_EQ(brushPanelOffset({0.5, 1}, travel), QPointF(378, -520));
    EXPECT_EQ(brushPanelPosition({378, -520}, travel), QPointF(0.5, 1));
    EXPECT_EQ(brushPanelPosition({50, -50}, QSizeF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(dragBrushPanel({0, 0}, {-40, 40}, travel), QPointF(0, 0));
    EXPECT_EQ(dragBrushPanel({0, 0}, {2000, -2000}, travel), QPointF(1, 1));
}

}  // namespace
}  // namespace learning
