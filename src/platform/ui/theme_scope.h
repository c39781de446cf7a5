#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/theme.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace platform::ui {

class ThemeScope;

// The theme of the nearest ThemeScope around `widget`, or the fallback theme
// (the blue preset, light) when there is none.
[[nodiscard]] const Theme& themeOf(const QWidget* widget);
// The nearest ThemeScope around `widget`, or nullptr.
[[nodiscard]] const ThemeScope* themeScopeOf(const QWidget* widget);

// The event every widget below a ThemeScope receives when its theme changes
// (also at each step of an animated change).
[[nodiscard]] QEvent::Type themeChangeEventType();

// The standard palette of Qt's own widgets (line edits, scroll areas, menus)
// derived from the kit's theme, so they sit well among the kit's widgets.
[[nodiscard]] QPalette paletteFor(const Theme& theme);

// Gives the widgets below it their theme. A change can be animated: the
// colours move from the old theme to the new one (the kit's widgets repaint
// at each step); everything else switches at once.
class ThemeScope : public QWidget {
    Q_OBJECT

public:
    explicit ThemeScope(Theme theme, QWidget* parent = nullptr);
    ~ThemeScope() override;

    // The widget shown inside the scope, filling it (the scope owns it).
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

    // The theme now drawn (between two themes while a change animates).
    [[nodiscard]] const Theme& theme() const { return current_; }
    // The theme a change is heading for.
    [[nodiscard]] const Theme& targetTheme() const { return target_; }

    void setTheme(Theme theme, milliseconds duration = milliseconds(0), Curve curve = Curve::linear);
    // Whether the scope fills its area with the theme's background (it does
    // unless told otherwise).
    void setPaintsBackground(bool paints);

signals:
    void themeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const Theme& theme);

    Theme from_;
    Theme target_;
    Theme current_;
    QWidget* child_ = nullptr;
    bool paintsBackground_ = true;
    Animation animation_;
};

// Sends the theme change event to `root` and every widget below it.
void broadcastThemeChange(QWidget* root);

}  // namespace platform::ui
