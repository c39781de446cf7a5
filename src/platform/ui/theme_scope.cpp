#include "platform/ui/theme_scope.h"

#include "platform/ui/surface.h"
#include "platform/ui/theme_presets.h"

#include <QCoreApplication>
#include <QPainter>

namespace platform::ui {

QEvent::Type themeChangeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

const ThemeScope* themeScopeOf(const QWidget* widget) { return nearestAncestor<ThemeScope>(widget); }

const Theme& themeOf(const QWidget* widget) {
    if (const ThemeScope* scope = themeScopeOf(widget)) return scope->theme();
    static const Theme fallback = themePreset(AccentPreset::blue, Brightness::light);
    return fallback;
}

QPalette paletteFor(const Theme& theme) {
    const ThemeColors& c = theme.colors;
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c.mutedForeground : c.foreground;
        palette.setColor(group, QPalette::Window, c.background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, c.background);
        palette.setColor(group, QPalette::AlternateBase, c.muted);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, c.mutedForeground);
        palette.setColor(group, QPalette::Button, c.secondary);
        palette.setColor(group, QPalette::ButtonText, disabled ? c.mutedForeground : c.secondaryForeground);
        palette.setColor(group, QPalette::BrightText, c.destructive);
        palette.setColor(group, QPalette::Highlight, withOpacity(c.primary, disabled ? 0.3 : 0.85));
        palette.setColor(group, QPalette::HighlightedText, c.primaryForeground);
        palette.setColor(group, QPalette::Link, c.primary);
        palette.setColor(group, QPalette::LinkVisited, c.primary);
        palette.setColor(group, QPalette::ToolTipBase, c.popover);
        palette.setColor(group, QPalette::ToolTipText, c.popoverForeground);
        palette.setColor(group, QPalette::Light, c.card);
        palette.setColor(group, QPalette::Midlight, c.muted);
        palette.setColor(group, QPalette::Mid, c.border);
        palette.setColor(group, QPalette::Dark, c.input);
        palette.setColor(group, QPalette::Shadow, withOpacity(QColor(Qt::black), 0.4));
    }
    return palette;
}

void broadcastThemeChange(QWidget* root) {
    QEvent event(themeChangeEventType());
    QCoreApplication::sendEvent(root, &event);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        QEvent childEvent(themeChangeEventType());
        QCoreApplication::sendEvent(child, &childEvent);
        child->update();
    }
    root->update();
}

ThemeScope::ThemeScope(Theme theme, QWidget* parent)
    : QWidget(parent),
      from_(theme),
      target_(theme),
      current_(theme),
      animation_([this](double t) { apply(lerpTheme(from_, target_, t)); }) {
    setPalette(paletteFor(current_));
    setAutoFillBackground(false);
}

ThemeScope::~ThemeScope() = default;

void ThemeScope::setChild(QWidget* child) { setFillingChild(this, child_, child); }

void ThemeScope::setPaintsBackground(bool paints) {
    paintsBackground_ = paints;
    update();
}

void ThemeScope::setTheme(Theme theme, milliseconds duration, Curve curve) {
    if (theme == target_ && !animation_.isRunning()) return;
    from_ = current_;
    target_ = std::move(theme);
    animation_.reset(0);
    animation_.animateTo(1, duration, curve);
}

void ThemeScope::apply(const Theme& theme) {
    current_ = theme;
    setPalette(paletteFor(current_));
    broadcastThemeChange(this);
    emit themeChanged();
}

void ThemeScope::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

void ThemeScope::paintEvent(QPaintEvent*) {
    if (!paintsBackground_) return;
    QPainter painter(this);
    painter.fillRect(rect(), current_.colors.background);
}

}  // namespace platform::ui
