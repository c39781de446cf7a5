#pragma once

#include <QSizeF>
#include <QString>

// Texts that tell whether a rebuild changed what the canvas must react to:
// the re-fit after a layout and the zoom callbacks handed to the host.
namespace solution_flow::canvas {

// segments "/" edges "/" margin as a decimal ("0.0") "/" W "x" H rounded
// "/" measured cards.
[[nodiscard]] QString refitSignature(int segmentCount, int edgeCount, double contentMargin, QSizeF viewport,
                                     int measuredCount);
// W "x" H "/" segments "/" minimum scale with three decimals "/" "true" or
// "false" for the divider drag.
[[nodiscard]] QString freeModeSignature(QSizeF viewport, int segmentCount, double minimumScale, bool dividerDragging);

// A number as a decimal, with ".0" on whole values.
[[nodiscard]] QString decimalText(double value);

}  // namespace solution_flow::canvas
