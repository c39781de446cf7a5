#pragma once

#include "app/shared_views/seat_grant_row_menu.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/list_tile.h"

namespace platform::ui {
class Checkbox;
}  // namespace platform::ui

namespace app::shared_views {

// Above a seat-grant list: busy, the batch actions of a selection, or the
// toggle-all button and the total.
class SeatGrantBatchBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        int total = 0;
        int selectedCount = 0;
        bool allSelected = false;
        bool busy = false;
        std::function<void()> onToggleAll;
        std::function<void()> onBatchOpen;
        std::function<void()> onBatchCancel;
    };
    explicit SeatGrantBatchBar(Options options, QWidget* parent = nullptr);
};

// One selectable row of a seat-grant list, under "seat-grant-row-" + id: a
// list tile itself, since long lists build many.
class SeatGrantRow : public platform::ui::ListTile {
    Q_OBJECT

public:
    struct Options {
        QString id;
        bool selected = false;
        bool busy = false;
        QString title;
        QString subtitle;
        std::optional<QString> actionLabel;
        std::function<void()> onAction;
        std::function<void(bool)> onSelectionChange;
        std::vector<SeatGrantRowAction> menuActions;
    };
    explicit SeatGrantRow(Options options, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::ListTile* tile() { return this; }
    [[nodiscard]] platform::ui::Checkbox* checkbox() const { return checkbox_; }

private:
    platform::ui::Checkbox* checkbox_;
};

}  // namespace app::shared_views
