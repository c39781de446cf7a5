#pragma once

#include "platform/ui/themed.h"

#include <QAbstractButton>

namespace platform::ui {

// A check box with an optional label to its right; the label is part of the
// click target.
class Checkbox : public Themed<QAbstractButton> {
    Q_OBJECT

public:
    explicit Checkbox(const QString& label = {}, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    [[nodiscard]] QRectF boxRect() const;
};

}  // namespace platform::ui
