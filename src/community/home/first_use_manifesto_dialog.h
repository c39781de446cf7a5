#pragma once

#include "platform/ui/dialog.h"

namespace community::home {

// "欢迎使用 途衡": the two paragraphs of the first-use manifesto and one
// "开始创作". Neither a tap outside nor Escape closes it: the one button does.
class FirstUseManifestoDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit FirstUseManifestoDialog(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void themeChanged() override;

private:
    void showText();

    platform::ui::Label* first_ = nullptr;
};

}  // namespace community::home
