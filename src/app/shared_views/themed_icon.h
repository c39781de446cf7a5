#pragma once

#include "platform/ui/icons.h"
#include "platform/ui/themed.h"

#include <functional>

namespace app::shared_views {

// An icon whose colour is a function of the theme, taken again whenever the
// theme changes (a view is often built before it reaches its themed place).
class ThemedIcon : public platform::ui::Themed<platform::ui::IconView> {
public:
    using ColorOf = std::function<QColor(const platform::ui::Theme&)>;
    ThemedIcon(QString name, qreal size, ColorOf colorOf, QWidget* parent = nullptr)
        : Themed<platform::ui::IconView>(std::move(name), size, parent), colorOf_(std::move(colorOf)) {
        setColor(colorOf_(theme()));
    }

protected:
    void themeChanged() override {
        setColor(colorOf_(theme()));
        Themed<platform::ui::IconView>::themeChanged();
    }

private:
    ColorOf colorOf_;
};

}  // namespace app::shared_views
