// The branch-line painter: Qt's arcs from the line's clockwise radians, no
// stray line into an elbow, flat caps, and repaints only for new values.
#include "spectrum_editor/views/mindmap/paint/branch_line_painter.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_branch_line.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace mindmap::paint {
namespace {

using layout::BranchLinePosition;
using layout::BranchLineValues;
using layout::MindmapBranchLineStyle;

QPointF pointNear(const QPointF& p) { return QPointF(std::round(p.x() * 1000) / 1000, std::round(p.y() * 1000) / 1000); }

TEST(MindmapBranchLinePaint, BothElbowsRunBetweenTheirEndPointsWithoutAStrayLine) {
    struct Row {
        BranchLinePosition position;
        QPointF arcStart;
        QPointF arcEnd;
    };
    const Row rows[] = {
        {BranchLinePosition::first, QPointF(0, 20), QPointF(10, 10)},
        {BranchLinePosition::last, QPointF(10, 10), QPointF(0, 0)},
    };
    for (const auto& row : rows) {
        const auto path = painterPathOf(layout::branchLinePath(row.position).contours);
        ASSERT_GE(path.elementCount(), 4);
        // The pen goes down at the arc's start: no line from (0, 0) into it.
        EXPECT_TRUE(path.elementAt(0).isMoveTo());
        EXPECT_EQ(pointNear(path.elementAt(0)), row.arcStart);
        // The arc ends where the horizontal run begins its own contour.
        int runStart = -1;
        for (int i = 1; i < path.elementCount(); ++i) {
            if (path.elementAt(i).isMoveTo()) runStart = i;
        }
        ASSERT_GT(runStart, 0);
        EXPECT_EQ(pointNear(path.elementAt(runStart - 1)), row.arcEnd);
        EXPECT_EQ(pointNear(path.elementAt(runStart)), QPointF(10, 10));
        EXPECT_EQ(pointNear(path.elementAt(path.elementCount() - 1)), QPointF(40, 10));
        // The arc stays inside its quarter: nothing left of the trunk or beyond the run's level.
        const QRectF bounds = path.boundingRect();
        EXPECT_GE(bounds.left(), -1e-9);
        EXPECT_LE(bounds.right(), 40 + 1e-9);
    }
}

// The alpha of the pixel whose centre is (x + 0.5, 10) in a painted line box.
std::vector<int> rowAlphas(const BranchLineValues& values) {
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    MindmapBranchLinePainter(values).paint(painter);
    painter.end();
    std::vector<int> alphas;
    for (int x = 0; x < 40; ++x) alphas.push_back(qAlpha(image.pixel(x, 9)) + qAlpha(image.pixel(x, 10)));
    return alphas;
}

TEST(MindmapBranchLinePaint, DashesAreFiveLongFourApartWithFlatCaps) {
    BranchLineValues values;
    values.position = BranchLinePosition::middle;
    values.style = MindmapBranchLineStyle::dashed;
    values.color = layout::Argb{0xFF000000u};
    const auto alphas = rowAlphas(values);
    // Dashes at 0–5, 9–14, 18–23, 27–32 and 36–40; square caps would reach a
    // pixel further on each side.
    for (int x = 0; x < 40; ++x) {
        const double within = std::fmod(x + 0.5, 9.0);
        SCOPED_TRACE(x);
        if (within < 5) {
            EXPECT_GT(alphas[std::size_t(x)], 300);
        } else {
            EXPECT_EQ(alphas[std::size_t(x)], 0);
        }
    }
    values.style = MindmapBranchLineStyle::solid;
    for (int alpha : rowAlphas(values)) EXPECT_GT(alpha, 300);
}

TEST(MindmapBranchLinePaint, OnlyNewValuesRepaint) {
    BranchLineValues values;
    const MindmapBranchLinePainter old(values);
    EXPECT_FALSE(MindmapBranchLinePainter(values).shouldRepaint(old));
    for (auto change : std::vector<std::function<void(BranchLineValues&)>>{
             [](auto& v) { v.color = layout::Argb{0xFF112233u}; },
             [](auto& v) { v.position = BranchLinePosition::first; },
             [](auto& v) { v.style = MindmapBranchLineStyle::dashed; },
             [](auto& v) { v.width = 3; },
         }) {
        auto changed = values;
        change(changed);
        EXPECT_TRUE(MindmapBranchLinePainter(changed).shouldRepaint(old));
    }
}

TEST(MindmapBranchLinePaint, TheViewIsFortyByTwentyWhateverItsWidthAndEndsAtHalfHeight) {
    BranchLineValues values;
    values.position = BranchLinePosition::first;
    values.color = layout::Argb{0xff000000u};
    values.width = 6;
    values.style = MindmapBranchLineStyle::dashed;
    MindmapBranchLine line(layout::branchLineKey(QStringLiteral("p"), QStringLiteral("c")), values);
    EXPECT_EQ(line.objectName(), QStringLiteral("mindmap_branch_line:p->c"));
    EXPECT_EQ(line.size(), QSize(40, 20));
    values.style = MindmapBranchLineStyle::solid;
    line.setValues(values);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The straight run reaches the right edge at half height.
    EXPECT_GT(qAlpha(image.pixel(39, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(39, 1)), 0);
}

TEST(MindmapColors, ConnectorAndDiffStatusColours) {
    platform::ui::Theme theme;
    theme.colors.mutedForeground = QColor("#737373");
    EXPECT_EQ(mindmapConnectorColor(theme), QColor::fromRgba(0x99737373u));
    EXPECT_EQ(nodeDiffStatusColor(editor::NodeDiffStatus::unchanged), std::nullopt);
    EXPECT_EQ(nodeDiffStatusColor(std::nullopt), std::nullopt);
    EXPECT_EQ(nodeDiffStatusColor(editor::NodeDiffStatus::editedDark), QColor::fromRgba(0xFFF9A825u));
}

}  // namespace
}  // namespace mindmap::paint
