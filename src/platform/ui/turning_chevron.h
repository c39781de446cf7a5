#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {

// A right-pointing chevron in a square box, turned by a share of a quarter
// turn: the trailing arrow of panels that open downwards.
class TurningChevron : public Themed<QWidget> {
public:
    explicit TurningChevron(int box, QWidget* parent = nullptr);
    // 0 points right, 1 points down.
    void setTurn(double share);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double turn_ = 0;
};

}  // namespace platform::ui
