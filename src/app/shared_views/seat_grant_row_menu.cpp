/*
 * Puts a trigger button at the end of a row and opens a popover with the row's actions from it.
 * The popover is built on the first press, so a row whose menu stays closed costs one button.
 */
#include "app/shared_views/seat_grant_row_menu.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/popover.h"

#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

SeatGrantRowMenu::SeatGrantRowMenu(QString rowId, std::vector<SeatGrantRowAction> actions, QWidget* parent)
    : QWidget(parent), rowId_(std::move(rowId)), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without actions the widget takes no space and trigger_ stays null, which sizeHint checks
    // for; toggle is connected to the trigger alone and so cannot run.
    if (actions_.empty()) {
        setFixedSize(0, 0);
        return;
    }
    setObjectName(QStringLiteral("seat-grant-row-menu-") + rowId_);
    trigger_ = ui::Button::iconButton(ui::icons::moreHorizontal, ui::ButtonVariant::ghost);
    trigger_->setObjectName(QStringLiteral("seat-grant-row-menu-trigger-") + rowId_);
    column->addWidget(trigger_);
    connect(trigger_, &QAbstractButton::clicked, this, [this]() { toggle(); });
}

QSize SeatGrantRowMenu::sizeHint() const { return trigger_ != nullptr ? trigger_->sizeHint() : QSize(0, 0); }

void SeatGrantRowMenu::toggle() {
    // Building once is enough because actions_ does not change after the constructor.
    if (menu_ == nullptr) {
        std::vector<ui::PopoverMenuItem> items;
        items.reserve(actions_.size());
        for (const auto& action : actions_) {
            items.push_back({action.label, QString(), action.action});
        }
        // Made on first use and gone with the row.
        menu_ = new ui::PopoverMenu(trigger_, std::move(items));
        menu_->popover()->setPlacement(ui::PopoverPlacement::belowEnd);
    }
    // Runs on the first press too, so the press that builds the menu also toggles it.
    menu_->controller()->toggle();
}

}  // namespace app::shared_views
