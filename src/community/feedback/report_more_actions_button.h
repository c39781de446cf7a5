#pragma once

#include "app/router/route_extras.h"
#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

namespace platform::ui {
class Button;
class PopoverMenu;
class Tooltip;
}  // namespace platform::ui

namespace community::feedback {

// The "more" button beside content another user made: a ghost icon button
// whose popover menu holds one entry, the report, which opens the report
// form for `target` (over the dialog the button sits in, or as a page).
class ReportMoreActionsButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ReportMoreActionsButton(app::router::UgcReportTarget target, QString tooltip = QStringLiteral("更多操作"),
                            QString actionLabel = QStringLiteral("举报"), QWidget* parent = nullptr);

    [[nodiscard]] const app::router::UgcReportTarget& target() const { return target_; }
    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    // Built on the first press; null before.
    [[nodiscard]] platform::ui::PopoverMenu* menu() const { return menu_; }

private:
    void toggleMenu();

    app::router::UgcReportTarget target_;
    QString actionLabel_;
    platform::ui::Button* button_;
    platform::ui::Tooltip* tooltip_;
    platform::ui::PopoverMenu* menu_ = nullptr;
};

}  // namespace community::feedback
