#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace content::toolbar {

// The colours the text and background pickers offer, as "#rrggbb".
[[nodiscard]] const QStringList& toolbarSwatchColours();

// A grid of colour swatches and "清除颜色". `pick` is given the colour, or
// none to remove it.
class ColourSwatchPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ColourSwatchPanel(std::function<void(std::optional<QString>)> pick, QWidget* parent = nullptr);

private:
    std::function<void(std::optional<QString>)> pick_;
};

}  // namespace content::toolbar
