/*
 * Measures a formula embed once in the constructor and paints it from the stored results. The
 * constructor ends in one of three states: unreadable data, LaTeX the renderer refuses, or a
 * laid-out formula with or without a placeholder box. Both error states share measureError() and
 * are drawn as a line of text. Only the hover and press flags change afterwards, and they affect
 * the paint but not the size.
 */
#include "content/formulas/math_embed_view.h"

#include "platform/math/math_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace content::formulas {

namespace {

// Padding and radius are fixed lengths, while the two minimum extents grow with the formula's font
// size.
constexpr double kBoxPaddingX = 4;
constexpr double kBoxPaddingY = 2;
constexpr double kBoxRadius = 4;
constexpr double kBoxFill = 0.08;
constexpr double kBoxBorder = 0.30;
constexpr double kBoxMinWidth = 1.5;   // × size
constexpr double kBoxMinHeight = 1.2;  // × size

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

bool isPlaceholderLatex(const QString& latex) {
    return latex.contains(QLatin1String("\\;")) || latex.contains(QLatin1String("\\phantom")) ||
           latex.contains(QLatin1String("\\square"));
}

MathEmbedView::MathEmbedView(const MathEmbedViewInputs& inputs) : MathEmbedView(inputs, platform::math::mathRenderer()) {}

MathEmbedView::MathEmbedView(const MathEmbedViewInputs& inputs, platform::math::MathRenderer& renderer)
    : data_(content::format::mathEmbedDataOfEmbedValue(inputs.embedValue)),
      color_(inputs.textColor.value_or(inputs.colors.foreground)),
      destructive_(inputs.colors.destructive),
      primary_(inputs.colors.primary),
      editable_(!inputs.readOnly && inputs.hasTapCallback) {
    // content_ keeps its initial value, unrecognised, on this way out.
    if (!data_) {
        errorText_ = QStringLiteral("公式渲染错误: 未识别的公式类型");
        measureError(inputs.textFont);
        return;
    }
    // A size of zero or less counts as missing, so the next source is asked and kDefaultSize stays
    // when none fits.
    if (data_->fontSize && *data_->fontSize > 0) size_ = *data_->fontSize;
    else if (inputs.textFontSize && *inputs.textFontSize > 0) size_ = *inputs.textFontSize;
    placeholder_ = isPlaceholderLatex(data_->latex);
    const auto result = renderer.layout(data_->latex, platform::math::MathStyle::text);
    if (!result.ok()) {
        content_ = Content::renderError;
        errorText_ = QStringLiteral("公式渲染错误: ") + data_->latex;
        measureError(inputs.textFont);
        return;
    }
    content_ = Content::formula;
    // Must be set before drawsPlaceholderBox() is asked, since that also tests for a layout.
    layout_ = result.layout();
    const auto metrics = layout_->metrics(size_);
    // The metrics split at the baseline: height lies above it and depth below.
    const QSizeF formula(metrics.width, metrics.height + metrics.depth);
    if (!drawsPlaceholderBox()) {
        bounds_ = formula;
        baseline_ = metrics.height;
        formulaOrigin_ = QPointF(0, baseline_);
        return;
    }
    // At size 20 a formula 10 wide and 12 high gets a box of max(30, 18) by max(24, 16), so 30 ×
    // 24. It is centred with left 10 and top 6; if 9 of its height lie above the baseline, the
    // box's baseline is at 15.
    bounds_ = QSizeF(std::max(kBoxMinWidth * size_, formula.width() + 2 * kBoxPaddingX),
                     std::max(kBoxMinHeight * size_, formula.height() + 2 * kBoxPaddingY));
    const double left = (bounds_.width() - formula.width()) / 2;
    const double top = (bounds_.height() - formula.height()) / 2;
    baseline_ = top + metrics.height;
    formulaOrigin_ = QPointF(left, baseline_);
}

// Measures errorText_, so the text has to be set before the call.
void MathEmbedView::measureError(const QFont& font) {
    errorFont_ = font;
    const QFontMetricsF metrics(errorFont_);
    bounds_ = QSizeF(metrics.horizontalAdvance(errorText_), metrics.height());
    baseline_ = metrics.ascent();
    formulaOrigin_ = QPointF(0, baseline_);
}

void MathEmbedView::paint(QPainter& painter, QPointF topLeft) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF rect(topLeft, bounds_);
    // layout_ is null in both error states, so they must leave before the formula is painted
    // below.
    if (content_ != Content::formula) {
        painter.setFont(errorFont_);
        painter.setPen(destructive_);
        painter.drawText(topLeft + formulaOrigin_, errorText_);
        painter.restore();
        return;
    }
    const bool box = drawsPlaceholderBox();
    const double radius = box ? kBoxRadius : 0;
    if (box) {
        // The border is drawn inside the box.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        // The pen is 1 wide and centred on its path, so the half-unit inset keeps the whole stroke
        // within the measured bounds.
        painter.setPen(QPen(withAlpha(primary_, kBoxBorder), 1));
        painter.setBrush(withAlpha(primary_, kBoxFill));
        painter.drawRoundedRect(inner, radius, radius);
    }
    // Drawn over the box but under the formula, so the glyphs keep their full colour. A press wins
    // over a hover, and without a box the tint has square corners.
    if (editable_ && (hovered_ || pressed_)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(primary_, pressed_ ? kPressAlpha : kHoverAlpha));
        painter.drawRoundedRect(rect, radius, radius);
    }
    // The layout is placed by the start of its baseline, not by its top-left corner.
    layout_->paint(painter, topLeft + formulaOrigin_, size_, color_);
    painter.restore();
}

}  // namespace content::formulas
