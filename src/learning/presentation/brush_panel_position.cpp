#include "learning/presentation/brush_panel_position.h"

#include "platform/json/json.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace learning {

namespace {

// One clamp for every bound: never a lower bound above the upper one.
double clampTo(double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); }

std::optional<double> finiteNumber(const QString& text) {
    bool ok = false;
    const auto value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QSizeF brushPanelTravel(QSizeF area, QSizeF panel) {
    return {std::max(0.0, area.width() - 2 * kBrushPanelMargin - panel.width()),
            std::max(0.0, area.height() - 2 * kBrushPanelMargin - panel.height())};
}

QPointF brushPanelOffset(QPointF position, QSizeF travel) {
    return {position.x() * travel.width(), -position.y() * travel.height()};
}

QPointF brushPanelPosition(QPointF offset, QSizeF travel) {
    const auto x = travel.width() > 0 ? clampTo(offset.x() / travel.width(), 0, 1) : 0.0;
    const auto y = travel.height() > 0 ? clampTo(-offset.y() / travel.height(), 0, 1) : 0.0;
    return {x, y};
}

QPointF dragBrushPanel(QPointF position, QPointF delta, QSizeF travel) {
    const auto px = clampTo(position.x() * travel.width() + delta.x(), 0, travel.width());
    const auto py = clampTo(-position.y() * travel.height() + delta.y(), -travel.height(), 0);
    return brushPanelPosition({px, py}, travel);
}

QString encodeBrushPosition(QPointF position) {
    return QString::fromStdString(platform::json::encodeReal(position.x()) + "," +
                                  platform::json::encodeReal(position.y()));
}

std::optional<QPointF> decodeBrushPosition(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const auto parts = text->split(u',');
    if (parts.size() != 2) return std::nullopt;
    const auto x = finiteNumber(parts[0]);
    const auto y = finiteNumber(parts[1]);
    if (!x || !y) return std::nullopt;
    return QPointF(clampTo(*x, 0, 1), clampTo(*y, 0, 1));
}

}  // namespace learning
