#pragma once

#include "platform/ui/themed.h"

#include <QAbstractButton>

namespace platform::ui {

enum class ButtonVariant { primary, secondary, outline, ghost, destructive, link };
enum class ButtonSize { small, regular, large, icon };

// The kit's button: a label with optional icons before and after it, in one
// of the variants. An icon button has the icon size and shows only its icon.
// Hover and press shade the fill; disabled buttons are drawn at half opacity;
// focus from the keyboard shows a ring around it.
class Button : public Themed<QAbstractButton> {
    Q_OBJECT

public:
    explicit Button(const QString& text = {}, ButtonVariant variant = ButtonVariant::primary, QWidget* parent = nullptr);

    // A square button showing one icon.
    [[nodiscard]] static Button* iconButton(const QString& icon, ButtonVariant variant = ButtonVariant::ghost,
                                            QWidget* parent = nullptr);

    void setVariant(ButtonVariant variant);
    [[nodiscard]] ButtonVariant variant() const { return variant_; }
    void setSize(ButtonSize size);
    [[nodiscard]] ButtonSize size() const { return size_; }
    void setLeadingIcon(const QString& name);
    void setTrailingIcon(const QString& name);
    [[nodiscard]] const QString& leadingIcon() const { return leading_; }
    void setIconPixelSize(qreal size);
    // Qt::AlignHCenter (the default) or Qt::AlignLeft, as in menus.
    void setContentAlignment(Qt::Alignment alignment);
    // Draws the label and icons in the theme's destructive colour, whatever
    // the variant (an outline "确定" that throws work away, say).
    void setDestructiveText(bool destructive);
    [[nodiscard]] bool hasDestructiveText() const { return destructiveText_; }
    // Draws the label and icons in the theme's muted foreground: a control
    // shown but with nothing to do now (an undo without history), which
    // stays at full opacity unlike a disabled one.
    void setIconMuted(bool muted);
    [[nodiscard]] bool isIconMuted() const { return mutedContent_; }

    // The colours the button paints with now (fill may be transparent).
    struct Colors {
        QColor fill;
        QColor text;
        QColor border;
    };
    [[nodiscard]] Colors colors() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Enter presses a focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] qreal controlHeight() const;
    [[nodiscard]] qreal horizontalPadding() const;
    [[nodiscard]] QFont labelFont() const;

    ButtonVariant variant_;
    ButtonSize size_ = ButtonSize::regular;
    QString leading_;
    QString trailing_;
    qreal iconSize_ = 16;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    bool hovered_ = false;
    bool destructiveText_ = false;
    bool mutedContent_ = false;
};

// Paints a focus ring inside `rect`, for controls that draw it themselves
// (a text field rings its own box whenever it has focus).
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const Theme& theme);

}  // namespace platform::ui
