/*
 * Lays out and paints a clue card: an icon, the clue's text and, on framed surfaces, a rounded
 * background. The surface picks a shell layout, the layout picks the metrics, and the card painter
 * combines these with PropositionCardContent, which handles rich, plain and empty text. Measuring
 * and painting each work from the same inputs and metrics and keep no result between calls, so a
 * change to one must be mirrored in the other. The widget view draws through that same painter and
 * passes clicks to a tap target. A small separate view shows the notice for the retired embed
 * type.
 */
#include "solution_flow/clues/proposition_embed_card.h"

#include "content/format/delta_readers.h"
#include "content/toolbar/rich_inline_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_lookup.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace solution_flow::clues {

namespace {

constexpr double kIconSize = 14;
constexpr double kRadius = 6;
const QString kClueIcon = QStringLiteral("lightbulb_outline");

// A font given by the caller is used as it is, so the weight and the empty label's italics apply
// only to the theme font.
QFont defaultFont(const ClueCardInputs& in, bool empty) {
    if (in.font) return *in.font;
    QFont font = platform::ui::applicationTheme().font({13, in.emphasised ? 600 : 400, 1.4});
    font.setItalic(empty);
    return font;
}

// A missing text and an empty one are treated alike: both show the empty label.
QString plainOf(const ClueCardInputs& in) {
    return in.displayText && !in.displayText->isEmpty() ? *in.displayText : in.emptyLabel;
}

// A maxLines of zero or less means practically unlimited, expressed as 1000 lines.
int lineLimit(const ClueCardInputs& in) { return in.maxLines > 0 ? in.maxLines : 1000; }

}  // namespace

// The cases are the enum's underlying numbers, so reordering its values would silently give
// surfaces another layout. Values not listed here take the left-aligned compact shell.
PropositionCardShellLayout propositionCardShellLayoutFor(PropositionCardSurface surface) {
    switch (static_cast<int>(surface)) {
        case 0: return PropositionCardShellLayout::plain;
        case 2: return PropositionCardShellLayout::row;
        case 5: return PropositionCardShellLayout::compact;
        default: return PropositionCardShellLayout::compactLeftAligned;
    }
}

// The initialisers follow the field order of ShellMetrics. Both compact layouts share one set:
// beside the text they need 4 + 4 margin, 2 * 10 padding, 14 icon and 6 gap, 48 in all; the row
// layout needs 38 and the plain one 22.
ShellMetrics shellMetricsOf(PropositionCardShellLayout layout) {
    switch (layout) {
        case PropositionCardShellLayout::compactLeftAligned:
        case PropositionCardShellLayout::compact: return {{4, 4, 4, 4}, 10, 6, 6, 0, true, false};
        case PropositionCardShellLayout::row: return {{0, 0, 0, 4}, 8, 6, 8, 2, true, true};
        case PropositionCardShellLayout::plain: return {{0, 0, 0, 0}, 0, 0, 8, 0, false, true};
    }
    return {};
}

// empty_ has to be settled first: the rich test dereferences displayText, and the font choice
// depends on it.
PropositionCardContent::PropositionCardContent(const ClueCardInputs& inputs) : inputs_(inputs) {
    empty_ = !inputs.displayText || inputs.displayText->isEmpty();
    // Stored contents come as a bare list of operations or wrapped in
    // {"ops": …}; either is the clue's document, never text to show as is.
    rich_ = !empty_ && content::format::storedDeltaOpList(*inputs.displayText).has_value();
    font_ = defaultFont(inputs, empty_);
}

// Plain text that fits on one line reports its natural width, which lets a card shrink around it.
// Longer text is broken into lines at maxWidth and reports that full width, even if its lines end
// up shorter.
QSizeF PropositionCardContent::measure(double maxWidth) const {
    if (rich_) return content::toolbar::RichInlineText(*inputs_.displayText, font_).size(maxWidth, lineLimit(inputs_));
    const QFontMetricsF metrics(font_);
    const QString text = plainOf(inputs_);
    // An italic label (the empty card's) leans past its advance: the width
    // takes the ink's right edge too, rounded up, so that the painter's
    // elision never cuts a label that fits.
    const double natural =
        std::ceil(std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right())) + 1;
    if (natural <= maxWidth) return {natural, metrics.height()};
    QTextLayout layout(text, font_);
    layout.beginLayout();
    int lines = 0;
    while (lines < lineLimit(inputs_)) {
        QTextLine line = layout.createLine();
        // An invalid line means the text is used up; otherwise the loop ends at the line limit,
        // and text beyond it adds no height.
        if (!line.isValid()) break;
        line.setLineWidth(maxWidth);
        ++lines;
    }
    layout.endLayout();
    return {maxWidth, lines * metrics.lineSpacing()};
}

// The width and the line limit matter for rich text only; plain text comes back whole.
QString PropositionCardContent::shownText(double maxWidth) const {
    if (rich_) return content::toolbar::RichInlineText(*inputs_.displayText, font_).shownText(maxWidth, lineLimit(inputs_));
    return plainOf(inputs_);
}

void PropositionCardContent::paint(QPainter& painter, const QRectF& rect) const {
    if (rich_) {
        content::toolbar::RichInlineText(*inputs_.displayText, font_)
            .paint(painter, rect, lineLimit(inputs_), inputs_.palette.text);
        return;
    }
    painter.save();
    painter.setFont(font_);
    painter.setPen(inputs_.palette.text);
    const QFontMetricsF metrics(font_);
    const QString text = plainOf(inputs_);
    // A single line is elided and centred vertically. With another limit the text wraps from the
    // top without an ellipsis, and the rectangle's measured height bounds what is seen.
    if (inputs_.maxLines == 1)
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, rect.width()));
    else
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

QSizeF PropositionEmbedCardPainter::measure(const ClueCardInputs& in, double maxWidth) const {
    const auto m = shellMetricsOf(propositionCardShellLayoutFor(in.surface));
    const double chrome = m.outerMargin[0] + m.outerMargin[2] + 2 * m.padX + kIconSize + m.iconGap;
    // An unbounded width is measured as 10000. The floor of 10 keeps the text width positive in
    // very narrow places: a compact card 40 wide would otherwise leave 40 - 48 = -8.
    const double textWidth = std::max(std::isfinite(maxWidth) ? maxWidth - chrome : 10000.0, 10.0);
    const QSizeF text = PropositionCardContent(in).measure(textWidth);
    const double width = m.fillsRow && std::isfinite(maxWidth) ? maxWidth : text.width() + chrome;
    // The taller of text and icon decides the height. A compact card with text 18 high is 18 + 2 *
    // 6 + 4 + 4 = 38 high.
    const double height = std::max(text.height(), kIconSize + m.iconTopInset) + 2 * m.padY + m.outerMargin[1] +
                          m.outerMargin[3];
    return {width, height};
}

void PropositionEmbedCardPainter::paint(QPainter& painter, const QRectF& rect, const ClueCardInputs& in) const {
    const auto m = shellMetricsOf(propositionCardShellLayoutFor(in.surface));
    const QRectF frame = rect.adjusted(m.outerMargin[0], m.outerMargin[1], -m.outerMargin[2], -m.outerMargin[3]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m.framed) {
        painter.setBrush(in.palette.background);
        if (in.palette.borderWidth > 0) {
            // The pen straddles the path, so moving in by half its width keeps the whole border
            // inside the frame.
            const double inset = in.palette.borderWidth / 2;
            painter.setPen(QPen(in.palette.border, in.palette.borderWidth));
            painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(frame, kRadius, kRadius);
        }
    }
    const QRectF inner = frame.adjusted(m.padX, m.padY, -m.padX, -m.padY);
    const PropositionCardContent content(in);
    // This takes off the same parts as measure() does, so the lines break as they did when the
    // height was reserved.
    const QSizeF text = content.measure(std::max(inner.width() - kIconSize - m.iconGap, 10.0));
    const bool centre = !m.framed;  // the plain layout centres across
    const double lineHeight = QFontMetricsF(defaultFont(in, content.showsEmptyLabel())).height();
    const double rowTop = centre ? inner.center().y() - std::max(text.height(), kIconSize) / 2 : inner.top();
    // The icon is centred on the first line, not on the whole text: with a line height of 20 it
    // starts (20 - 14) / 2 = 3 below the row's top, plus the layout's inset. Where the line is
    // lower than the icon, the offset stays at zero.
    const double iconTop = rowTop + m.iconTopInset + std::max(0.0, (std::min(lineHeight, text.height()) - kIconSize) / 2);
    platform::ui::paintIcon(painter, QRectF(inner.left(), iconTop, kIconSize, kIconSize), kClueIcon, in.palette.icon,
                            kIconSize);
    content.paint(painter, QRectF(inner.left() + kIconSize + m.iconGap, rowTop, inner.width() - kIconSize - m.iconGap,
                                  text.height()));
    painter.restore();
}

// The stored position is used up whatever the outcome, so a second call without a new press or
// release does nothing.
void PropositionCardTapTarget::tap(const QRectF& cardRect) {
    const auto position = last_;
    last_.reset();
    if (!position || cardRect.isEmpty()) return;
    if (cardRect.contains(*position) && onTap_) onTap_();
}

// onTap is copied into the target rather than moved, because hasTap_ still reads it afterwards.
PropositionEmbedCardView::PropositionEmbedCardView(ClueCardInputs inputs, std::function<void()> onTap, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)), target_(onTap), hasTap_(bool(onTap)) {
    if (hasTap_) setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void PropositionEmbedCardView::setInputs(ClueCardInputs inputs) {
    inputs_ = std::move(inputs);
    updateGeometry();
    update();
}

// Before the first layout there is no width to measure at, so 260 is assumed. The extra pixel
// makes up for toSize() rounding down.
QSize PropositionEmbedCardView::sizeHint() const {
    const QSizeF size = PropositionEmbedCardPainter().measure(inputs_, width() > 0 ? width() : 260);
    return size.toSize() + QSize(1, 1);
}

int PropositionEmbedCardView::heightForWidth(int width) const {
    return int(std::ceil(PropositionEmbedCardPainter().measure(inputs_, width).height()));
}

// The card sits at the top left at its measured size, cut to the widget; a card that does not fill
// its row leaves the rest unpainted.
void PropositionEmbedCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF size = PropositionEmbedCardPainter().measure(inputs_, width());
    PropositionEmbedCardPainter().paint(
        painter, QRectF(QPointF(0, 0), QSizeF(std::min<double>(size.width(), width()), std::min<double>(size.height(), height()))),
        inputs_);
}

void PropositionEmbedCardView::mousePressEvent(QMouseEvent* event) {
    // Without a tap handler the base class ignores the event, so it travels on to the parent
    // widget.
    if (!hasTap_) return QWidget::mousePressEvent(event);
    target_.tapDown(event->globalPosition());
}

void PropositionEmbedCardView::mouseReleaseEvent(QMouseEvent* event) {
    if (!hasTap_) return QWidget::mouseReleaseEvent(event);
    target_.tapUp(event->globalPosition());
    // Both the position and the rectangle are in global coordinates. The whole widget counts as
    // the card here, including the shell's outer margins.
    target_.tap(QRectF(mapToGlobal(QPointF(0, 0)), QSizeF(size())));
}

namespace {

class RetiredNoticeView final : public platform::richtext::EmbedView {
public:
    // An embed view is no widget, so font and colour are taken from the context's palette once and
    // stay fixed for this view's life.
    explicit RetiredNoticeView(const platform::richtext::EmbedViewContext& context) {
        font_ = platform::ui::themeForPalette(context.palette)->font({14, 400, 1.4});
        color_ = platform::ui::themeForPalette(context.palette)->colors.mutedForeground;
    }
    [[nodiscard]] bool takesWholeLine() const override { return true; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        // The 16 is the 8 above and 8 below that paint() takes off again.
        return {lineWidth, QFontMetricsF(font_).height() + 16};
    }
    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setFont(font_);
        painter.setPen(color_);
        painter.drawText(rect.adjusted(0, 8, 0, -8), Qt::AlignLeft | Qt::AlignVCenter, kRetiredFlowEmbedText);
        painter.restore();
    }

private:
    QFont font_;
    QColor color_;
};

}  // namespace

std::unique_ptr<platform::richtext::EmbedView> RetiredFlowEmbedNoticeBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    return std::make_unique<RetiredNoticeView>(context);
}

void installClueCards() {
    // The painter has no state of its own, so one shared instance can serve different cards.
    content::embeds::registerClueCardPainter(std::make_shared<PropositionEmbedCardPainter>());
}

}  // namespace solution_flow::clues
