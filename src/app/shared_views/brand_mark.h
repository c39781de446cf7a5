#pragma once

#include "platform/ui/themed.h"

#include <QLabel>
#include <QWidget>

#include <vector>

namespace app::shared_views {

// The product's icon beside its name "途衡" with a raised "®".
class BrandMark : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit BrandMark(QWidget* parent = nullptr);
};

// The body of the "关于我们" dialog: what the product is for, in headed
// paragraphs.
class AboutMissionText : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AboutMissionText(QWidget* parent = nullptr);

protected:
    void themeChanged() override;

private:
    // Restyles the labels in place: a theme change reaches every child while
    // it runs, so the children must stay.
    void applyTheme();
    std::vector<QLabel*> labels_;
};

}  // namespace app::shared_views
