#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
class IconView;
}  // namespace platform::ui

namespace app::shell {

inline constexpr char kLandscapeTitle[] = "当前编辑功能需要横屏使用";
inline constexpr char kLandscapeMessage[] = "请将设备旋转到横屏后继续编辑，或退出当前编辑页。";
inline constexpr char kLandscapeHint[] = "旋转到横屏后，本提示会自动消失。";
inline constexpr char kLandscapeExiting[] = "正在退出…";

// Asks the user to turn the device to landscape or to leave: a card centred
// on a layer of the theme's background at 96 % opacity.
class LandscapeNotice : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    LandscapeNotice(QString exitLabel, bool exiting, std::function<void()> onExit, QWidget* parent = nullptr);

    void setExiting(bool exiting);
    [[nodiscard]] bool isExiting() const { return exiting_; }
    [[nodiscard]] platform::ui::Button* exitButton() const { return exit_; }
    [[nodiscard]] QWidget* card() const { return card_; }

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCard();

    QString exitLabel_;
    bool exiting_;
    QWidget* card_;
    platform::ui::IconView* icon_;
    platform::ui::Button* exit_;
};

}  // namespace app::shell
