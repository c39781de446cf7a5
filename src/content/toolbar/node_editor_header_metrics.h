#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace content::toolbar {

// The widths the node editor's header fits its right-hand part with: the
// marks toggle ("本机标注"), the trailing part, and when the toggle must go
// compact. `labelFont` is the toggle's label font (weight 500).
[[nodiscard]] double marksToggleWidth(bool hasRemark, bool compact, const QFont& labelFont);
[[nodiscard]] double trailingWidth(bool hasActions, bool hasRemark, bool compact, const QFont& labelFont);
// Below the full trailing width and 44 more, or for a width that is not a number.
[[nodiscard]] bool needsCompactMarks(bool hasActions, bool hasRemark, double availableWidth, const QFont& labelFont);

// A device-local remark counts only when something is left after trimming.
[[nodiscard]] bool hasLocalRemark(const std::optional<QString>& remark);

// The toggle's label font over a base font: weight 500.
[[nodiscard]] QFont marksToggleLabelFont(QFont base);

}  // namespace content::toolbar
