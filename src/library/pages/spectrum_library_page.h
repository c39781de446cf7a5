#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class PagedView;
}

namespace learning::views {
struct SpectrumCardContent;
struct SpectrumCoverSource;
}  // namespace learning::views

namespace library::pages {

// The author's drafts, one large card per page, with the bottom bar. The
// pager, the selection and the bar are kept in step; a page change builds
// no card again.
class SpectrumLibraryPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SpectrumLibraryPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::PagedView* pager() const { return pager_; }
    [[nodiscard]] int cardBuilds() const { return cardBuilds_; }

private:
    void update();
    void showList(const void* listIdentity, int pageIndex);
    void showBar(int pageIndex, int pageCount);
    [[nodiscard]] bool isDemoDraft(std::optional<std::int64_t> entryId) const;
    [[nodiscard]] learning::views::SpectrumCoverSource coverSourceOf(
        const learning::views::SpectrumCardContent& content) const;
    void showOnly(QWidget* view);
    void jumpTo(int page);
    void openSpectrum(std::int64_t spectrumId);
    QCoro::Task<> openSpectrumOrderManageSheet();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* state_ = nullptr;  // the loading, error or empty view
    QWidget* body_ = nullptr;
    platform::ui::PagedView* pager_ = nullptr;
    QWidget* bar_ = nullptr;
    const void* shownList_ = nullptr;
    int shownBarIndex_ = -1;
    int cardBuilds_ = 0;
};

}  // namespace library::pages
