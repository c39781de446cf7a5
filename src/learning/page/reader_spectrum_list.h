#pragma once

#include "learning/page/learning_access.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace learning::page {

// The single card's box at the available width: margins of 32 from 1024
// wide (16 below), the card W − 2M, and from 768 wide at most 960.
struct SingleCardPlacement {
    int margin = 16;
    int cardWidth = 0;
};
[[nodiscard]] SingleCardPlacement singleCardPlacement(int availableWidth);

// The reader's learning spectra in the home's spectra tab: a skeleton while
// they load, the error view, "您目前还没有任何题谱" with "找题谱", one card
// across the width for a single access, else a two-column grid. A card
// opens the learning route of its access.
class ReaderSpectrumList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReaderSpectrumList(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] int cardsBuilt() const { return cardsBuilt_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void update();
    void show(QWidget* view);
    void placeSingleCard();
    void open(std::int64_t accessId);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QPointer<QWidget> shown_;
    QPointer<QWidget> singleBox_;
    std::optional<ViewerAccesses> shownList_;
    int cardsBuilt_ = 0;
};

}  // namespace learning::page
