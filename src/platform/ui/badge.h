#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <optional>

namespace platform::ui {

enum class BadgeVariant { primary, secondary, destructive, outline };

// What a view may set apart from the variant's look.
struct BadgeStyle {
    std::optional<QColor> fill;
    std::optional<QColor> border;
    std::optional<qreal> borderWidth;
    std::optional<QColor> text;
    std::optional<qreal> radius;
    std::optional<QMargins> padding;
    std::optional<qreal> fontSize;
    std::optional<int> fontWeight;
};

// A small label in a rounded box. With an empty text and no padding it is a
// plain dot of its fixed size (an unread mark).
class Badge : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Badge(const QString& text = {}, BadgeVariant variant = BadgeVariant::primary, QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return text_; }
    void setVariant(BadgeVariant variant);
    [[nodiscard]] BadgeVariant variant() const { return variant_; }
    void setStyle(const BadgeStyle& style);

    struct Look {
        QColor fill;
        QColor border;
        qreal borderWidth;
        QColor text;
        qreal radius;
        QMargins padding;
        QFont font;
    };
    [[nodiscard]] Look look() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    BadgeVariant variant_;
    BadgeStyle style_;
};

}  // namespace platform::ui
