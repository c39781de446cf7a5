/*
 * Gives a subtree of widgets its theme and animates changes to it. setTheme records the two ends
 * and starts the animation, whose steps blend them and pass the result to apply, which registers
 * it and hands it down as font and palette. current_ keeps the shown theme alive in the lookup.
 */
#include "platform/ui/theme_scope.h"

#include "platform/ui/surface.h"

#include <QCoreApplication>
#include <QPainter>

namespace platform::ui {

const Theme& themeOf(const QWidget* widget) { return *themeForPalette(widget->palette()); }

// Copies the theme as it is now; a later change at the source reaches the target only through
// another call.
void carryTheme(const QWidget* source, QWidget* target) {
    const Theme& theme = themeOf(source);
    target->setFont(theme.font(theme.text.bodyMedium));
    target->setPalette(paletteFor(theme));
}

ThemeScope::ThemeScope(Theme theme, QWidget* parent)
    : QWidget(parent),
      from_(theme),
      target_(theme),
      animation_([this](double t) { apply(lerpTheme(from_, target_, t)); }) {
    setAutoFillBackground(false);
    // Sets current_ at once, since setTheme and paintEvent read it without a null check.
    apply(theme);
}

ThemeScope::~ThemeScope() = default;

void ThemeScope::setChild(QWidget* child) { setFillingChild(this, child_, child); }

void ThemeScope::setPaintsBackground(bool paints) {
    paintsBackground_ = paints;
    update();
}

void ThemeScope::setTheme(Theme theme, milliseconds duration, Curve curve) {
    if (theme == target_ && !animation_.isRunning()) return;
    // Starting from the theme on screen lets a change made halfway through another go on without a
    // jump.
    from_ = *current_;
    target_ = std::move(theme);
    animation_.reset(0);
    animation_.animateTo(1, duration, curve);
}

void ThemeScope::apply(const Theme& theme) {
    if (current_ && *current_ == theme) return;
    const bool samePalette = current_ && paletteFor(*current_) == paletteFor(theme);
    // Registered before the palette is set, because widgets told of the new palette look the theme
    // up by its colours.
    current_ = registerTheme(theme);
    setFont(theme.font(theme.text.bodyMedium));
    setPalette(paletteFor(theme));
    // Qt tells the subtree of a new palette or font; a theme that changes
    // neither (other sizes or extensions only) is told as a new style.
    if (samePalette) {
        const auto children = findChildren<QWidget*>();
        for (QWidget* child : children) {
            QEvent event(QEvent::StyleChange);
            QCoreApplication::sendEvent(child, &event);
        }
    }
    update();
    emit themeChanged();
}

void ThemeScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

void ThemeScope::paintEvent(QPaintEvent*) {
    if (!paintsBackground_) return;
    QPainter painter(this);
    painter.fillRect(rect(), current_->colors.background);
}

}  // namespace platform::ui
