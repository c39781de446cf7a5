#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class Card;
class IconView;
class Label;
}  // namespace platform::ui

namespace node_editor {

// The corner card of the workspace's mind map while the spectrum in edit
// carries moderation findings: "审核未通过 N 处" (findings on "tags" are not
// counted), "请逐项处理后重新发布" and "查看问题并定位", which opens the
// violations list. It follows the spectrum in edit itself, so a finding
// fixed or removed changes the count at once; with no countable finding it
// is an empty box of no size.
class ModerationFailureBanner : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 240;

    explicit ModerationFailureBanner(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] platform::ui::Button* locateButton() const { return locate_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void themeChanged() override;

private:
    void update();
    void openList();

    platform::state::ProviderWatcher* watcher_ = nullptr;
    platform::ui::Card* card_ = nullptr;
    platform::ui::IconView* icon_ = nullptr;
    platform::ui::Label* title_ = nullptr;
    platform::ui::Button* locate_ = nullptr;
    int count_ = 0;
};

}  // namespace node_editor
