#pragma once

#include "library/products/published_items.h"
#include "platform/async/timer.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <vector>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
}

// The "已发布" tab of the author's home: the published spectra as a grid of
// cards with their moderation badges, "管理顺序" for two or more, and each
// card's menu. While any product's moderation is pending the index is
// reloaded every 5 s, so a badge clears without reopening the tab.
namespace library::products {

// Tiles at most 420 wide, 12 apart both ways, 0.92 wide to high, inside
// 16 of space left, above and right and 8 below.
class PublishedSpectraGrid : public QWidget {
    Q_OBJECT

public:
    explicit PublishedSpectraGrid(QWidget* parent = nullptr);
    void setTiles(std::vector<QWidget*> tiles);
    [[nodiscard]] const std::vector<QWidget*>& tiles() const { return tiles_; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kMaxTileWidth = 420;
    static constexpr int kGap = 12;
    static constexpr double kAspect = 0.92;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        int columns = 1;
        int tileWidth = 0;
        int tileHeight = 0;
    };
    [[nodiscard]] Geometry geometryFor(int width) const;
    void place();

    std::vector<QWidget*> tiles_;
};

class PublishedSpectraTab : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PublishedSpectraTab(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* manageOrderButton() const { return manageOrder_; }
    [[nodiscard]] PublishedSpectraGrid* grid() const { return grid_; }
    // A reload waits on the 5 s timer.
    [[nodiscard]] bool isPendingReloadArmed() const { return pendingReload_.isActive(); }

    static constexpr auto kPendingReloadDelay = std::chrono::milliseconds(5000);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QCoro::Task<> manageOrder();
    void placeManageOrder();
    void followPendingModeration();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* pages_;
    QWidget* stateView_ = nullptr;
    QWidget* gridPage_;
    PublishedSpectraGrid* grid_;
    platform::ui::Button* manageOrder_;
    std::vector<ItemPtr> items_;
    platform::async::OneShotTimer pendingReload_;
};

}  // namespace library::products
