#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"

#include <QWidget>

#include <memory>

namespace platform::ui {

// The theme `widget` is drawn in: the one its palette carries, so the
// nearest ThemeScope's, else the application's theme.
[[nodiscard]] const Theme& themeOf(const QWidget* widget);

// Gives `target` the palette and font of `source`'s theme, for what lies in
// a layer of another scope than the widget it belongs to (a popover over an
// overlay, a tooltip).
void carryTheme(const QWidget* source, QWidget* target);

// Gives the widgets below it their theme, through Qt's own palette and font:
// it sets the theme's palette and its body font on itself, and Qt hands them
// to every child, those added or moved there later included. A change can be
// animated: the palette moves from the old theme's colours to the new one's
// at each frame; everything else switches at once.
class ThemeScope : public QWidget {
    Q_OBJECT

public:
    explicit ThemeScope(Theme theme, QWidget* parent = nullptr);
    ~ThemeScope() override;

    // The widget shown inside the scope, filling it (the scope owns it).
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

    // The theme now drawn (between two themes while a change animates).
    [[nodiscard]] const Theme& theme() const { return *current_; }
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
    std::shared_ptr<const Theme> current_;
    QWidget* child_ = nullptr;
    bool paintsBackground_ = true;
    Animation animation_;
};

}  // namespace platform::ui
