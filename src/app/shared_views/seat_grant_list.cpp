/*
 * Builds the batch bar and the rows of a seat-grant list from options that the constructors read
 * once. Presses leave through the callbacks in those options, and neither class changes its own
 * selection or busy state in response. The host owns that state and has to supply widgets that
 * show the new one.
 */
#include "app/shared_views/seat_grant_list.h"

#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

namespace {

// An empty `action` gives a button whose press does nothing. The connection has the button as its
// context, so the stored callback goes with it. The button has no parent until a layout or the
// caller gives it one.
ui::Button* callingButton(const QString& label, ui::ButtonVariant variant, std::function<void()> action) {
    auto* button = new ui::Button(label, variant);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)]() {
        if (action) action();
    });
    return button;
}

}  // namespace

SeatGrantBatchBar::SeatGrantBatchBar(Options options, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("seat-grant-batch-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Busy comes before the selection, so the batch buttons are absent while a batch runs.
    if (options.busy) {
        row->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::small));
        row->addWidget(new ui::Label(QStringLiteral("批量处理中…")));
    } else if (options.selectedCount > 0) {
        row->addWidget(new ui::Label(QStringLiteral("已选 ") + QString::number(options.selectedCount)));
        row->addWidget(callingButton(QStringLiteral("批量开通"), ui::ButtonVariant::primary, options.onBatchOpen));
        row->addWidget(callingButton(QStringLiteral("批量取消"), ui::ButtonVariant::outline, options.onBatchCancel));
    } else {
        row->addWidget(callingButton(options.allSelected ? QStringLiteral("清空选择") : QStringLiteral("全选"),
                                     ui::ButtonVariant::outline, options.onToggleAll));
        row->addWidget(new ui::Label(QStringLiteral("共 ") + QString::number(options.total) + QStringLiteral(" 项")));
    }
    // The stretch takes the spare width and keeps the items together at the start of the row.
    row->addStretch(1);
}

SeatGrantRow::SeatGrantRow(Options options, QWidget* parent)
    : ListTile(options.title, options.subtitle, parent), checkbox_(new ui::Checkbox()) {
    setObjectName(QStringLiteral("seat-grant-row-") + options.id);
    checkbox_->setChecked(options.selected);
    setLeading(checkbox_);
    // Copied out because the lambdas below outlive `options`, which ends with the constructor.
    const bool selected = options.selected;
    auto onSelectionChange = options.onSelectionChange;
    // The checkbox shows the host's value; a change is reported, not kept.
    connect(checkbox_, &QAbstractButton::clicked, this, [this, selected, onSelectionChange]() {
        // The click has already flipped the box, so it is set back before the host hears of it.
        // With `selected` false, a click ticks the box, this unticks it, and the callback gets
        // true.
        checkbox_->setChecked(selected);
        if (onSelectionChange) onSelectionChange(!selected);
    });
    // Without a callback the tile is not made clickable, while a click on the checkbox is still
    // undone above.
    if (onSelectionChange) {
        setClickable(true);
        connect(this, &ui::ListTile::clicked, this, [selected, onSelectionChange]() { onSelectionChange(!selected); });
    }
    auto* trailing = new QWidget();
    auto* group = new QHBoxLayout(trailing);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(8);
    // `busy` counts only together with an action label: the spinner takes the place of the button,
    // and a row without a label shows neither.
    if (options.actionLabel) {
        if (options.busy) {
            auto* spinner = new ui::ProgressSpinner(ui::SpinnerSize::small);
            spinner->setObjectName(QStringLiteral("seat-grant-row-busy"));
            spinner->setFixedSize(16, 16);
            group->addWidget(spinner);
        } else {
            auto* action = callingButton(*options.actionLabel, ui::ButtonVariant::primary, options.onAction);
            action->setObjectName(QStringLiteral("seat-grant-row-action"));
            action->setSize(ui::ButtonSize::small);
            group->addWidget(action);
        }
    }
    if (!options.menuActions.empty()) {
        group->addWidget(new SeatGrantRowMenu(options.id, std::move(options.menuActions)));
    }
    setTrailing(trailing);
}

}  // namespace app::shared_views
