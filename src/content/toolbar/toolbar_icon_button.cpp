/*
 * Builds a button that shows only an icon, and uses the tooltip's text as the accessible name too,
 * since there is no label for a screen reader to read.
 */
#include "content/toolbar/toolbar_icon_button.h"

#include "platform/ui/tooltip.h"

namespace content::toolbar {

namespace {
constexpr qreal kIconSize = 18;
}

ToolbarIconButton::ToolbarIconButton(const QString& icon, const QString& tooltip, QWidget* parent)
    : platform::ui::Button(QString(), platform::ui::ButtonVariant::ghost, parent),
      tooltip_(new platform::ui::Tooltip(this, tooltip)) {
    setSize(platform::ui::ButtonSize::icon);
    setLeadingIcon(icon);
    setIconPixelSize(kIconSize);
    setAccessibleName(tooltip);
}

}  // namespace content::toolbar
