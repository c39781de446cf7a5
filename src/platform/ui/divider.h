#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {

// A horizontal rule of the theme's border width in its border colour. Qt's
// own line frames take their colour from a palette fixed when they are first
// polished, which is often before they reach their theme.
class Divider : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::ui
