#pragma once

#include "platform/ui/button.h"

namespace platform::ui {
class Tooltip;
}

namespace content::toolbar {

// The ghost icon button of the rich-text toolbars and fields, with its
// tooltip.
class ToolbarIconButton : public platform::ui::Button {
    Q_OBJECT

public:
    ToolbarIconButton(const QString& icon, const QString& tooltip, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }

private:
    platform::ui::Tooltip* tooltip_;
};

}  // namespace content::toolbar
