/*
 * Paints the formula preview and the part chips from values worked out beforehand. Each widget
 * measures with the same metrics in its size hint and in its paintEvent, so a change to paddings,
 * fonts or sizes has to be made in both. The preview keeps its bordered background in a pixmap and
 * draws the formula or message over it on each paint.
 */
#include "content/formulas/math_formula_views.h"

#include "platform/math/math_layout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace content::formulas {

namespace {

constexpr qreal kRadius = 10;
constexpr qreal kChipHeight = 34;
constexpr qreal kChipPadding = 10;
constexpr qreal kChipGap = 4;
constexpr qreal kFallbackWidth = 100;

}  // namespace

MathFormulaPreviewView::MathFormulaPreviewView(QWidget* parent) : Themed<QWidget>(parent) {
    // Minimum makes the height hint a floor, so a tall formula pushes the panel higher instead of
    // being squeezed.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void MathFormulaPreviewView::setPreview(MathFormulaPreview preview) {
    preview_ = std::move(preview);
    // The new formula may change the size hint, which the layout must hear about; the repaint is
    // asked for separately because the size may also stay the same.
    updateGeometry();
    update();
}

QSize MathFormulaPreviewView::sizeHint() const {
    if (preview_.kind == MathFormulaPreview::Kind::formula && preview_.layout) {
        const auto metrics = preview_.layout->metrics(preview_.fontSize);
        // 32 is a margin of 16 on both sides, matching the least left offset in paintEvent. A
        // formula 60 high asks for 92; one 20 high stays at kMinHeight.
        return {int(std::ceil(metrics.width)) + 32,
                std::max(kMinHeight, int(std::ceil(metrics.height + metrics.depth)) + 32)};
    }
    return {200, kMinHeight};
}

// The width does not follow the formula, so a very long one is clipped when painted instead of
// forcing the dialog wider. The height does follow it.
QSize MathFormulaPreviewView::minimumSizeHint() const { return {100, sizeHint().height()}; }

const QPixmap& MathFormulaPreviewView::panel(qreal dpr) {
    const auto& colors = theme().colors;
    // The pixmap is sized in device pixels to stay sharp: 300 by 80 at a ratio of 1.5 needs 450 by
    // 120.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // Colours are part of the key because a theme change can leave size and ratio untouched.
    if (panel_.size() == pixels && panel_.devicePixelRatio() == dpr && panelBorder_ == colors.border &&
        panelFill_ == colors.card)
        return panel_;
    panel_ = QPixmap(pixels);
    panel_.setDevicePixelRatio(dpr);
    panel_.fill(Qt::transparent);
    panelBorder_ = colors.border;
    panelFill_ = colors.card;
    QPainter painter(&panel_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.card);
    // Half a pixel of inset puts the centre of the 1 wide pen inside the widget, so no side of the
    // border is cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return panel_;
}

void MathFormulaPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, panel(painter.device()->devicePixelRatioF()));
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    if (preview_.kind == MathFormulaPreview::Kind::formula && preview_.layout) {
        const auto metrics = preview_.layout->metrics(preview_.fontSize);
        // Wider than the panel: start at the left edge rather than cut both ends.
        const qreal x = std::max(16.0, (width() - metrics.width) / 2);
        // The metrics count height above the baseline and depth below it. With height 20 and depth
        // 4 in a panel 80 high, the baseline is (80 - 24) / 2 + 20 = 48.
        const qreal baseline = (height() - metrics.height - metrics.depth) / 2 + metrics.height;
        painter.save();
        // One pixel in from each edge, so an overlong formula does not paint over the straight
        // sides of the border.
        painter.setClipRect(rect().adjusted(1, 1, -1, -1));
        preview_.layout->paint(painter, QPointF(x, baseline), preview_.fontSize, colors.foreground);
        painter.restore();
        return;
    }
    // A preview of kind formula that has no layout also ends up here and draws an empty string.
    painter.setPen(preview_.kind == MathFormulaPreview::Kind::syntaxError ? colors.destructive : colors.mutedForeground);
    painter.drawText(rect(), Qt::AlignCenter, preview_.text());
}

MathSlotChipButton::MathSlotChipButton(MathSlotChipView chip, QWidget* parent)
    : Themed<QAbstractButton>(parent), chip_(std::move(chip)) {
    setCursor(Qt::PointingHandCursor);
    // The label is painted by hand and never set as the button's text, so assistive tools need it
    // given explicitly.
    setAccessibleName(chip_.label);
    // The chip can be reached with Tab, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

QFont MathSlotChipButton::labelFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    return font;
}

QFont MathSlotChipButton::fallbackFont() const {
    QFont font = this->font();
    font.setPixelSize(12);
    return font;
}

// The fallback is capped at the width to which paintEvent elides it, so the hint and the drawing
// agree.
double MathSlotChipButton::formulaWidth() const {
    if (chip_.layout) return chip_.layout->metrics(chip_.pixelSize).width;
    return std::min(kFallbackWidth, QFontMetricsF(fallbackFont()).horizontalAdvance(chip_.fallbackText));
}

QSize MathSlotChipButton::sizeHint() const {
    const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(chip_.label);
    // Padding, label, gap, part, padding: a label 30 wide and a part 40 wide give 10 + 30 + 4 + 40
    // + 10 = 94.
    return {int(std::ceil(kChipPadding * 2 + label + kChipGap + formulaWidth())), int(kChipHeight)};
}

void MathSlotChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    painter.setPen(QPen(underMouse() ? colors.ring : colors.border, 1));
    painter.setBrush(underMouse() ? platform::ui::withOpacity(colors.primary, 0.06) : colors.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setFont(labelFont());
    painter.setPen(colors.foreground);
    const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(chip_.label);
    // The extra 1 leaves room for rounding, so the last glyph of the label is not clipped.
    painter.drawText(QRectF(kChipPadding, 0, label + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, chip_.label);
    const qreal x = kChipPadding + label + kChipGap;
    if (chip_.layout) {
        const auto metrics = chip_.layout->metrics(chip_.pixelSize);
        const qreal baseline = (height() - metrics.height - metrics.depth) / 2 + metrics.height;
        chip_.layout->paint(painter, QPointF(x, baseline), chip_.pixelSize, colors.foreground);
        return;
    }
    painter.setFont(fallbackFont());
    painter.setPen(colors.mutedForeground);
    const QString text = QFontMetricsF(fallbackFont()).elidedText(chip_.fallbackText, Qt::ElideRight, kFallbackWidth);
    painter.drawText(QRectF(x, 0, kFallbackWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// The hover state is read with underMouse() while painting, so entering and leaving need no more
// than a repaint.
void MathSlotChipButton::enterEvent(QEnterEvent*) { update(); }
void MathSlotChipButton::leaveEvent(QEvent*) { update(); }

}  // namespace content::formulas
