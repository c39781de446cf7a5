/*
 * Turns canvas state into slash-separated texts to compare for equality; the rounding of each part
 * decides which small changes go unnoticed.
 */
#include "solution_flow/canvas/canvas_signatures.h"

#include <cmath>

namespace solution_flow::canvas {

QString decimalText(double value) {
    // Whole values below 1e15 get one decimal, so 24 gives 24.0. The rest, infinities and NaN
    // included, use up to 17 significant digits, enough to keep two different doubles apart.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 17);
}

namespace {
// Rounds to whole units: 800.4 by 600.5 gives 800x601.
QString sizeText(QSizeF size) {
    return QString::number(std::llround(size.width())) + QLatin1Char('x') + QString::number(std::llround(size.height()));
}
}  // namespace

QString refitSignature(int segmentCount, int edgeCount, double contentMargin, QSizeF viewport, int measuredCount) {
    return QString::number(segmentCount) + QLatin1Char('/') + QString::number(edgeCount) + QLatin1Char('/') +
           decimalText(contentMargin) + QLatin1Char('/') + sizeText(viewport) + QLatin1Char('/') +
           QString::number(measuredCount);
}

QString freeModeSignature(QSizeF viewport, int segmentCount, double minimumScale, bool dividerDragging) {
    return sizeText(viewport) + QLatin1Char('/') + QString::number(segmentCount) + QLatin1Char('/') +
           QString::number(minimumScale, 'f', 3) + QLatin1Char('/') +
           (dividerDragging ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace solution_flow::canvas
