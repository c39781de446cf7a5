#pragma once

class QWidget;

namespace platform::ui {
class ModalRoute;
class OverlayHost;
}  // namespace platform::ui

namespace library::publish {

// The modal "正在准备打开题谱，请稍候" with a small spinner: no title, no
// buttons, and neither a tap outside nor Escape closes it, so that the open
// that showed it is the one that removes it.
[[nodiscard]] platform::ui::ModalRoute* showLockProgressDialog(platform::ui::OverlayHost* host);

// "无法编辑" with its one "确定"; a tap outside closes it too. Not awaited.
void showLockConflictDialog(QWidget* context);

}  // namespace library::publish
