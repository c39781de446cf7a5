#pragma once

#include "platform/ui/themed.h"

#include <QLabel>

#include <array>
#include <optional>
#include <utility>

namespace platform::ui {

enum class TextRole { headlineSmall, titleLarge, titleMedium, bodyLarge, bodyMedium, bodySmall, small, label };
enum class ColorRole {
    foreground,
    mutedForeground,
    primary,
    primaryForeground,
    secondaryForeground,
    destructive,
    destructiveForeground,
    cardForeground,
    popoverForeground,
    border,
    muted,
    background,
    card,
};

[[nodiscard]] const TextStyle& textStyleOf(const Theme& theme, TextRole role);
[[nodiscard]] QColor colorOf(const Theme& theme, ColorRole role);

// Text in one of the theme's styles and colour roles, following theme
// changes. Size, weight and colour can be set apart from the role.
class Label : public Themed<QLabel> {
    Q_OBJECT

public:
    explicit Label(const QString& text = {}, TextRole role = TextRole::bodyMedium,
                   ColorRole color = ColorRole::foreground, QWidget* parent = nullptr);

    void setTextRole(TextRole role);
    void setColorRole(ColorRole role);
    // A fixed colour instead of the role (an invalid colour goes back to it).
    void setColor(const QColor& color);
    void setPixelSize(std::optional<qreal> size);
    void setWeight(std::optional<int> weight);
    // At most `lines` lines, the last cut with an ellipsis (0: no limit).
    void setMaxLines(int lines);

    [[nodiscard]] TextRole textRole() const { return role_; }
    [[nodiscard]] ColorRole colorRole() const { return colorRole_; }
    [[nodiscard]] QColor effectiveColor() const;
    [[nodiscard]] TextStyle effectiveStyle() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();

    TextRole role_;
    ColorRole colorRole_;
    QColor color_;
    std::optional<qreal> size_;
    std::optional<int> weight_;
    int maxLines_ = 0;
    bool ownsTextColor_ = false;
    // The last answers of heightForWidth, newest first, with everything
    // else they depend on: layouts ask a wrapped label for a few widths
    // many times over while they settle, and each answer lays the whole
    // text out.
    struct HeightForWidth {
        std::array<std::pair<int, int>, 4> answers{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        int dpi = 0;
        bool wordWrap = false;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
    };
    mutable HeightForWidth heightForWidth_;
};

}  // namespace platform::ui
