/*
 * Wraps one icon button and builds its popover menu on the first press; later presses toggle that
 * same menu. Choosing the entry starts the report form for the stored target as a detached task,
 * with this widget as its context.
 */
#include "community/feedback/report_more_actions_button.h"

#include "account/pages/open_report_submit.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/popover.h"
#include "platform/ui/tooltip.h"

#include <QAccessible>
#include <QPointer>
#include <QVBoxLayout>

namespace community::feedback {

ReportMoreActionsButton::ReportMoreActionsButton(app::router::UgcReportTarget target, QString tooltip,
                                                 QString actionLabel, QWidget* parent)
    : Themed(parent), target_(std::move(target)), actionLabel_(std::move(actionLabel)) {
    setObjectName(QStringLiteral("report-more-actions-button"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_ = platform::ui::Button::iconButton(platform::ui::icons::moreHorizontal, platform::ui::ButtonVariant::ghost);
    button_->setAccessibleName(tooltip);
    column->addWidget(button_);
    tooltip_ = new platform::ui::Tooltip(button_, tooltip);
    // Keeps the wrapper at its size hint, so a surrounding layout does not stretch it around the
    // button.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button_, &QAbstractButton::clicked, this, &ReportMoreActionsButton::toggleMenu);
}

void ReportMoreActionsButton::toggleMenu() {
    if (!menu_) {
        // The action is stored in the menu, so it checks a guarded pointer before using the
        // widget. It reads `target_` when the entry is chosen, not when the menu is built.
        const QPointer<ReportMoreActionsButton> self(this);
        menu_ = new platform::ui::PopoverMenu(
            button_, {{.label = actionLabel_, .icon = QStringLiteral("report"), .action = [self] {
                           if (!self) return;
                           platform::async::startDetached(account::pages::openReportSubmit(self, self->target_),
                                                          QStringLiteral("openReportSubmit"));
                       }}});
        menu_->popover()->setPlacement(platform::ui::PopoverPlacement::belowEnd);
        // Assistive technology gets this fixed name whatever `actionLabel` the caller passed for
        // the visible entry.
        for (auto* entry : menu_->entries()) entry->setAccessibleName(QStringLiteral("举报不良信息"));
    }
    menu_->controller()->toggle();
}

}  // namespace community::feedback
