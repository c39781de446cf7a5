#pragma once

#include "platform/async/timer.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {

enum class SpinnerSize { small, medium, large };

// A busy indicator: an arc turning once a second in the primary colour over
// a faint track. It turns only while shown, on the process-wide clock.
class ProgressSpinner : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit ProgressSpinner(SpinnerSize size = SpinnerSize::medium, QWidget* parent = nullptr);

    void setSpinnerSize(SpinnerSize size);
    void setColor(const QColor& color);
    [[nodiscard]] qreal diameter() const;
    // The arc's start, in degrees, at the current time.
    [[nodiscard]] qreal angle() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SpinnerSize size_;
    QColor color_;
    async::PeriodicTimer ticks_;
};

}  // namespace platform::ui
