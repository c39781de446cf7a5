/*
 * Draws a stored rich title as a widget that fits into layouts. One RichInlineText, built once
 * with the styled font, answers for size, shown text and painting, so measuring and drawing agree.
 */
#include "spectrum_editor/views/staging/rich_title_line.h"

#include "content/toolbar/rich_inline_text.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_lookup.h"

#include <QPainter>

#include <cmath>

namespace workspace {

RichTitleLine::RichTitleLine(const QString& storedTitle, Style style, QWidget* parent)
    : Themed<QWidget>(parent), stored_(storedTitle), style_(style) {
    QFont font = this->font();
    font.setPixelSize(int(std::lround(style_.pixelSize)));
    font.setWeight(QFont::Weight(style_.weight));
    text_ = std::make_shared<content::toolbar::RichInlineText>(stored_, font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag in the policy, layouts would not ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RichTitleLine::shownText() const {
    // Before the first layout the width can be 0, which is taken as no limit instead of cutting
    // everything.
    return text_->shownText(width() > 0 ? std::optional<qreal>(width()) : std::nullopt, style_.maxLines);
}

QSize RichTitleLine::sizeHint() const {
    const QSizeF size = text_->size(std::nullopt, style_.maxLines);
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

// A minimum width of 0 lets a layout squeeze the title.
QSize RichTitleLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

int RichTitleLine::heightForWidth(int width) const {
    // Rounded up, so 20.2 becomes 21 and the last line keeps its full height.
    return int(std::ceil(text_->size(qreal(std::max(1, width)), style_.maxLines).height()));
}

void RichTitleLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = platform::ui::colorOf(theme(), platform::ui::ColorRole::foreground);
    text_->paint(painter, QRectF(rect()), style_.maxLines, color);
}

void RichTitleLine::themeChanged() { update(); }

}  // namespace workspace
