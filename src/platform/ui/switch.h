#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QAbstractButton>

#include <functional>

namespace platform::ui {

// A two-state switch: a track with a round knob that slides over 200 ms.
// Sizes and colours have defaults from the theme and can all be set; the
// knob can carry content drawn by the owner (an icon, say).
class Switch : public Themed<QAbstractButton> {
    Q_OBJECT

public:
    // Draws inside the knob; `checked` is the state the knob is heading for.
    using KnobPainter = std::function<void(QPainter& painter, const QRectF& knob, bool checked)>;

    explicit Switch(QWidget* parent = nullptr);

    void setTrackSize(const QSizeF& size);
    void setKnobDiameter(qreal diameter);
    // Invalid colours go back to the theme's (primary on, input off, the
    // background for the knob).
    void setTrackColors(const QColor& on, const QColor& off);
    void setKnobColor(const QColor& color);
    void setKnobPainter(KnobPainter painter);

    // 0 off .. 1 on, moving while the knob slides.
    [[nodiscard]] double knobPosition() const { return slide_.value(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    [[nodiscard]] QRectF trackRect() const;

    QSizeF track_{44, 24};
    qreal knob_ = 20;
    QColor on_;
    QColor off_;
    QColor knobColor_;
    KnobPainter knobPainter_;
    Animation slide_;
};

}  // namespace platform::ui
