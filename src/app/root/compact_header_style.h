#pragma once

#include "platform/ui/page_scaffold.h"

namespace app::root {

// The header of a page nested in another (the node editor's preview): no
// padding, no fill or border, no minimum height, actions close together.
struct CompactHeaderStyle {
    [[nodiscard]] platform::ui::HeaderStyle apply(platform::ui::HeaderStyle style) const {
        style.padding = {0, 0, 0, 0};
        style.drawFill = false;
        style.drawBorder = false;
        style.radius = 0;
        style.minHeight = 0;
        style.actionSpacing = 0;
        return style;
    }
};

}  // namespace app::root
