#include "platform/ui/label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace platform::ui {

const TextStyle& textStyleOf(const Theme& theme, TextRole role) {
    switch (role) {
    case TextRole::headlineSmall: return theme.text.headlineSmall;
    case TextRole::titleLarge: return theme.text.titleLarge;
    case TextRole::titleMedium: return theme.text.titleMedium;
    case TextRole::bodyLarge: return theme.text.bodyLarge;
    case TextRole::bodyMedium: return theme.text.bodyMedium;
    case TextRole::bodySmall: return theme.text.bodySmall;
    case TextRole::small: return theme.text.small;
    case TextRole::label: return theme.text.label;
    }
    return theme.text.bodyMedium;
}

QColor colorOf(const Theme& theme, ColorRole role) {
    const ThemeColors& c = theme.colors;
    switch (role) {
    case ColorRole::foreground: return c.foreground;
    case ColorRole::mutedForeground: return c.mutedForeground;
    case ColorRole::primary: return c.primary;
    case ColorRole::primaryForeground: return c.primaryForeground;
    case ColorRole::secondaryForeground: return c.secondaryForeground;
    case ColorRole::destructive: return c.destructive;
    case ColorRole::destructiveForeground: return c.destructiveForeground;
    case ColorRole::cardForeground: return c.cardForeground;
    case ColorRole::popoverForeground: return c.popoverForeground;
    case ColorRole::border: return c.border;
    case ColorRole::muted: return c.muted;
    case ColorRole::background: return c.background;
    case ColorRole::card: return c.card;
    }
    return c.foreground;
}

Label::Label(const QString& text, TextRole role, ColorRole color, QWidget* parent)
    : Themed<QLabel>(text, parent), role_(role), colorRole_(color) {
    setTextFormat(Qt::PlainText);
    themeChanged();
}

TextStyle Label::effectiveStyle() const {
    TextStyle style = textStyleOf(theme(), role_);
    if (size_) style.size = *size_;
    if (weight_) style.weight = *weight_;
    return style;
}

QColor Label::effectiveColor() const { return color_.isValid() ? color_ : colorOf(theme(), colorRole_); }

void Label::setTextRole(TextRole role) {
    role_ = role;
    themeChanged();
}

void Label::setColorRole(ColorRole role) {
    colorRole_ = role;
    themeChanged();
}

void Label::setColor(const QColor& color) {
    color_ = color;
    themeChanged();
}

void Label::setPixelSize(std::optional<qreal> size) {
    size_ = size;
    themeChanged();
}

void Label::setWeight(std::optional<int> weight) {
    weight_ = weight;
    themeChanged();
}

void Label::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    setWordWrap(maxLines_ != 1);
    updateGeometry();
    update();
}

namespace {

// The role of the theme's palette that carries a colour role, where one does
// (see paletteFor).
std::optional<QPalette::ColorRole> paletteRoleOf(ColorRole role) {
    switch (role) {
    case ColorRole::foreground: return QPalette::WindowText;
    case ColorRole::mutedForeground: return QPalette::PlaceholderText;
    case ColorRole::primary: return QPalette::Link;
    case ColorRole::primaryForeground: return QPalette::HighlightedText;
    case ColorRole::secondaryForeground: return QPalette::ButtonText;
    case ColorRole::destructive: return QPalette::BrightText;
    case ColorRole::popoverForeground: return QPalette::ToolTipText;
    case ColorRole::border: return QPalette::Mid;
    case ColorRole::muted: return QPalette::AlternateBase;
    case ColorRole::background: return QPalette::Window;
    case ColorRole::card: return QPalette::Light;
    case ColorRole::cardForeground:
    case ColorRole::destructiveForeground: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void Label::themeChanged() {
    // A change of colours alone keeps the font and the size.
    if (!onlyColorsChanged()) setFont(theme().font(effectiveStyle()));
    applyColor();
    Themed<QLabel>::themeChanged();
}

// The roles a label's text colour is looked for in when its own role has
// none in the palette (the card's text is usually the foreground, say).
constexpr std::array kTextRoles = {QPalette::WindowText,      QPalette::Text,        QPalette::ButtonText,
                                   QPalette::ToolTipText,     QPalette::HighlightedText, QPalette::PlaceholderText,
                                   QPalette::BrightText,      QPalette::Link,        QPalette::Window,
                                   QPalette::Light,           QPalette::Mid,         QPalette::Dark,
                                   QPalette::AlternateBase,   QPalette::Button,      QPalette::ToolTipBase};

// The text is drawn in a role of the inherited palette that has its colour,
// so that a new palette needs no palette of the label's own (a widget with
// one costs a full copy of the palette at every change, at every step of an
// animated one). Only a colour that no role has is set as the label's own.
void Label::applyColor() {
    const QColor wanted = effectiveColor();
    std::optional<QPalette::ColorRole> role = color_.isValid() ? std::nullopt : paletteRoleOf(colorRole_);
    if (!role) {
        const QPalette& inherited = palette();
        for (const auto candidate : kTextRoles) {
            // While the label has its own text colours, those two are not the inherited ones.
            if (ownsTextColor_ && (candidate == QPalette::WindowText || candidate == QPalette::Text)) continue;
            if (inherited.color(QPalette::Active, candidate) == wanted) {
                role = candidate;
                break;
            }
        }
    }
    if (role) {
        if (ownsTextColor_) {
            ownsTextColor_ = false;
            setPalette(QPalette());
        }
        setForegroundRole(*role);
        return;
    }
    ownsTextColor_ = true;
    setForegroundRole(QPalette::WindowText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, wanted);
    palette.setColor(QPalette::Text, wanted);
    setPalette(palette);
}

QSize Label::sizeHint() const {
    if (maxLines_ <= 0) return QLabel::sizeHint();
    QSize hint = QLabel::sizeHint();
    hint.setHeight(std::min(hint.height(), fontMetrics().lineSpacing() * maxLines_));
    return hint;
}

int Label::heightForWidth(int width) const {
    // Only a wrapped text's height follows the width.
    if (!wordWrap()) return QLabel::heightForWidth(width);
    auto& memo = heightForWidth_;
    // QLabel's own answer depends on nothing but these (the screen's
    // resolution through the font's metrics) and the width.
    const bool same = memo.wordWrap == wordWrap() && memo.format == textFormat() && memo.margin == margin() &&
                      memo.indent == indent() && memo.frameWidth == frameWidth() && memo.dpi == logicalDpiY() && memo.alignment == alignment() &&
                      memo.margins == contentsMargins() && memo.text == text() && memo.font == font();
    if (!same) {
        memo = {.text = text(),
                .font = font(),
                .margins = contentsMargins(),
                .margin = margin(),
                .indent = indent(),
                .frameWidth = frameWidth(),
                .dpi = logicalDpiY(),
                .wordWrap = wordWrap(),
                .format = textFormat(),
                .alignment = alignment()};
    }
    for (const auto& [asked, height] : memo.answers)
        if (asked == width) return height;
    const int height = QLabel::heightForWidth(width);
    // The oldest answer gives way.
    std::rotate(memo.answers.rbegin(), memo.answers.rbegin() + 1, memo.answers.rend());
    memo.answers.front() = {width, height};
    return height;
}

QSize Label::minimumSizeHint() const {
    if (maxLines_ <= 0) return QLabel::minimumSizeHint();
    return {fontMetrics().averageCharWidth() * 2, std::min(QLabel::minimumSizeHint().height(), fontMetrics().lineSpacing() * maxLines_)};
}

void Label::paintEvent(QPaintEvent* event) {
    if (maxLines_ <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    // Lay the text out line by line and cut the last allowed line.
    QPainter painter(this);
    painter.setPen(effectiveColor());
    painter.setFont(font());
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = area.top();
    int lines = 0;
    QString cutLine;
    while (lines < maxLines_) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid()) break;
        textLine.setLineWidth(area.width());
        textLine.setPosition(QPointF(area.left(), y));
        ++lines;
        const int end = textLine.textStart() + textLine.textLength();
        if (lines == maxLines_ && end < text().size()) {
            cutLine = metrics.elidedText(text().mid(textLine.textStart()), Qt::ElideRight, area.width());
            --lines;
            break;
        }
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    for (int i = 0; i < lines; ++i) layout.lineAt(i).draw(&painter, QPointF());
    if (!cutLine.isEmpty()) painter.drawText(QPointF(area.left(), y + metrics.ascent()), cutLine);
}

}  // namespace platform::ui
