#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {
class Label;
}

namespace account {

// "上次登录" under the button or link of the method used last on this
// machine; shown false it is an empty box of no size.
class LastLoginBadge : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit LastLoginBadge(bool shown = false, QWidget* parent = nullptr);

    void setShown(bool shown);
    [[nodiscard]] bool isShown() const { return shown_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void themeChanged() override;

private:
    bool shown_;
    platform::ui::Label* label_;
};

}  // namespace account
