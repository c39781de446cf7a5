/*
 * Computes from fixed sizes and the measured label how wide the header's right-hand part is, and
 * from that whether the marks toggle must shrink. The functions keep no state, so the same inputs
 * and font give the same answer.
 */
#include "content/toolbar/node_editor_header_metrics.h"

#include <QFontMetricsF>

#include <cmath>

namespace content::toolbar {

namespace {
const QString kMarksLabel = QStringLiteral("本机标注");
constexpr double kCompactWithRemark = 48;
constexpr double kCompactWithout = 38;
constexpr double kLabelPadding = 14 + 24;
constexpr double kRemarkDot = 12;
constexpr double kToggleGap = 6;
constexpr double kButton = 44;
constexpr double kCompactActionsGap = 8;
constexpr double kActionsGap = 24;
}  // namespace

double marksToggleWidth(bool hasRemark, bool compact, const QFont& labelFont) {
    if (compact) return hasRemark ? kCompactWithRemark : kCompactWithout;
    // A label measuring 56 gives 94, or 106 with a remark.
    return QFontMetricsF(labelFont).horizontalAdvance(kMarksLabel) + kLabelPadding + (hasRemark ? kRemarkDot : 0);
}

double trailingWidth(bool hasActions, bool hasRemark, bool compact, const QFont& labelFont) {
    double width = marksToggleWidth(hasRemark, compact, labelFont) + kToggleGap + kButton;
    if (hasActions) width += (compact ? kCompactActionsGap : kActionsGap) + kButton;
    return width;
}

bool needsCompactMarks(bool hasActions, bool hasRemark, double availableWidth, const QFont& labelFont) {
    // Comparisons with NaN are false, so without this line the full form would be chosen.
    if (std::isnan(availableWidth)) return true;
    // With a label of 56, actions and no remark, the full part takes 94 + 6 + 44 + 24 + 44 = 212.
    // The limit is 256: 255 goes compact, 256 does not.
    return availableWidth < trailingWidth(hasActions, hasRemark, false, labelFont) + kButton;
}

bool hasLocalRemark(const std::optional<QString>& remark) { return remark && !remark->trimmed().isEmpty(); }

QFont marksToggleLabelFont(QFont base) {
    base.setWeight(QFont::Medium);
    return base;
}

}  // namespace content::toolbar
