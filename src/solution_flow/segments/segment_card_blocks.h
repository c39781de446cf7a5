#pragma once

#include "platform/ui/theme.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// The building blocks of segment cards, each as metrics plus a paint
// function, so that the canvas paints them and the thin widget forms wrap
// the same painting.
namespace solution_flow::segments {

using platform::ui::Theme;

enum class HeaderEmphasis { selected, unselected, muted };
enum class SegmentFieldLabelKind { derivation, output };

inline constexpr double kCardRadius = 14;

// Title followed by " [" + badges joined by " / " + "]" when there are badges.
[[nodiscard]] QString headerTitleText(const QString& title, const QStringList& badges);

struct SegmentCardHeaderInputs {
    QString title;
    QStringList badges;
    HeaderEmphasis emphasis = HeaderEmphasis::unselected;
    std::optional<QString> badgeText;  // the secondary badge ("起点配置")
    bool deleteIcon = false;
    double topRadius = 10;
};
// The header's height at a width; the delete icon's rectangle (relative to
// the header) when it has one.
[[nodiscard]] double segmentCardHeaderHeight(const SegmentCardHeaderInputs& in, const Theme& theme, double width);
[[nodiscard]] QRectF segmentCardHeaderDeleteRect(const SegmentCardHeaderInputs& in, const Theme& theme, double width);
void paintSegmentCardHeader(QPainter& painter, const QRectF& rect, const SegmentCardHeaderInputs& in,
                            const Theme& theme);

// "推导：" or "最终得出：" with its icon; 12 px, weight 600.
[[nodiscard]] QString segmentFieldLabelText(SegmentFieldLabelKind kind);
[[nodiscard]] double segmentFieldLabelHeight(const Theme& theme);
void paintSegmentFieldLabel(QPainter& painter, QPointF topLeft, SegmentFieldLabelKind kind, const Theme& theme);

// The card frame: radius 14, the card colour, a border inside the stroke
// (none for width 0) and, unless `flat`, a soft shadow.
void paintCardFrame(QPainter& painter, const QRectF& rect, const QColor& border, double borderWidth, bool shadow,
                    const Theme& theme);

// The match claim preview: the kind label and the node row.
struct MatchClaimPreviewInputs {
    QString kindLabel;  // "精讲：", "子题型：", "导学：", "关联："
    QString nodeTitle;
    bool tokenBound = false;
};
[[nodiscard]] QString matchClaimKindLabel(const std::optional<QString>& kindName);
[[nodiscard]] double matchClaimPreviewHeight(const Theme& theme);
void paintMatchClaimPreview(QPainter& painter, const QRectF& rect, const MatchClaimPreviewInputs& in,
                            const Theme& theme);
// The node row inside the preview (relative to the preview's rectangle).
[[nodiscard]] QRectF matchClaimNodeRowRect(const QRectF& rect, const Theme& theme);

// A line of muted text at a pixel size (hints such as "暂无叙述内容").
[[nodiscard]] double hintTextHeight(const Theme& theme, double pixelSize);
void paintHintText(QPainter& painter, const QRectF& rect, const QString& text, const Theme& theme, double pixelSize,
                   int weight = 400, bool italic = false);

}  // namespace solution_flow::segments
