#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform::ui {
class Button;
class PopoverMenu;
}  // namespace platform::ui

namespace app::shared_views {

struct SeatGrantRowAction {
    QString label;
    // None shows the item disabled.
    std::function<void()> action;
};

// The "more" menu at the end of a seat-grant row; empty without actions.
class SeatGrantRowMenu : public QWidget {
    Q_OBJECT

public:
    SeatGrantRowMenu(QString rowId, std::vector<SeatGrantRowAction> actions, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* trigger() const { return trigger_; }
    // Made on the first press of the trigger.
    [[nodiscard]] platform::ui::PopoverMenu* menu() const { return menu_; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    void toggle();

    QString rowId_;
    std::vector<SeatGrantRowAction> actions_;
    platform::ui::Button* trigger_ = nullptr;
    platform::ui::PopoverMenu* menu_ = nullptr;
};

}  // namespace app::shared_views
