#pragma once

#include "platform/geometry/transform4.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The movement rules of the canvas viewport: a uniform scale and a
// translation in a Transform4, clamped against scene rectangles with the
// fit padding, kept on a focus rectangle, zoomed about a point. Pure.
namespace solution_flow::canvas {

using platform::geometry::Transform4;

// Left 24, top 56, right 24, bottom 96.
[[nodiscard]] QMarginsF fitPadding();

[[nodiscard]] bool hasArea(QSizeF viewport);
// Every entry finite and a positive scale: the only transforms the rules
// can divide by.
[[nodiscard]] bool isUsableTransform(const Transform4& t);
[[nodiscard]] QRectF mapRect(const Transform4& t, const QRectF& rect);
[[nodiscard]] Transform4 withTranslation(const Transform4& t, double x, double y);
[[nodiscard]] Transform4 scaledTransform(double scale, double x, double y);
[[nodiscard]] bool matricesEqual(const Transform4& a, const Transform4& b, double tolerance = 0.001);

[[nodiscard]] double wheelZoomFactor(double dy);
// Unchanged for a transform whose scale is not positive or whose entries are
// not finite (a host may hand one in).
[[nodiscard]] Transform4 zoomAboutPoint(const Transform4& t, QPointF point, double factor, double minScale,
                                        double maxScale);
[[nodiscard]] double fitScale(const QRectF& rect, QSizeF viewport);
[[nodiscard]] double coverScale(const QRectF& rect, QSizeF viewport);
[[nodiscard]] Transform4 clampTiled(const QRectF& rect, const Transform4& t, QSizeF viewport);
[[nodiscard]] Transform4 clampWithFitPadding(const QRectF& rect, const Transform4& t, QSizeF viewport);
// Across only: `rect` (the cards) moves no more than it must to keep as much
// of itself inside the viewport's fit padding as fits there. A viewport that
// narrows pushes the cards along with its edge instead of leaving them out
// of view; cards already cut by the other edge, or wholly inside, stay put.
[[nodiscard]] Transform4 keepAcrossInView(const QRectF& rect, const Transform4& t, QSizeF viewport);
[[nodiscard]] Transform4 keepRectVisible(const QRectF& rect, const Transform4& t, QSizeF viewport,
                                         const std::optional<Transform4>& from = std::nullopt);
[[nodiscard]] Transform4 centerHorizontallyOn(const QRectF& rect, const Transform4& t, QSizeF viewport);
[[nodiscard]] Transform4 coverViewport(const QRectF& sceneRect, const Transform4& t, QSizeF viewport,
                                       const QRectF& focusRect);
[[nodiscard]] bool coversViewport(const QRectF& rect, const Transform4& t, QSizeF viewport);
[[nodiscard]] Transform4 clampKeepingFocus(const QRectF& focusRect, const Transform4& t, const QRectF& rect,
                                           QSizeF viewport, const std::optional<Transform4>& from);

// The targets of centreing and revealing; none when nothing moves.
[[nodiscard]] std::optional<Transform4> centerRectTarget(bool free, const QRectF& rect, const Transform4& current,
                                                         QSizeF viewport, const QMarginsF& insets);
[[nodiscard]] std::optional<Transform4> revealRectTarget(bool free, const QRectF& rect, const Transform4& current,
                                                         QSizeF viewport, const QMarginsF& insets);

// Per side, how far the viewport reaches past `scrollRect` under `t`, in
// scene units (0 where it does not).
struct OverhangMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
[[nodiscard]] OverhangMargins overhangMargins(const QRectF& scrollRect, const Transform4& t, QSizeF viewport);

}  // namespace solution_flow::canvas
