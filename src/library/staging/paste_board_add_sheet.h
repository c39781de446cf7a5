#pragma once

#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class ListTile;
}

namespace library::staging {

// "加入暂存库": how the node goes into the staging library: as a reference,
// as an independent copy, or as a copy edited first. One busy flag serves
// all three tiles; a successful action returns to the editor page.
class PasteBoardAddSheet : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PasteBoardAddSheet(platform::state::Container& container, editor::NodePtr node, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::ListTile* tile(int index) const { return tiles_[index]; }
    // The node's card, which opens its preview.
    [[nodiscard]] platform::ui::ListTile* nodeCard() const { return card_; }
    [[nodiscard]] bool busy() const { return busy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present();
    void setBusy(bool busy);
    void run(int index);

    platform::state::Container& container_;
    editor::NodePtr node_;
    platform::ui::ListTile* card_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QWidget* content_ = nullptr;
    platform::ui::ListTile* tiles_[3] = {};
    bool busy_ = false;
};

}  // namespace library::staging
