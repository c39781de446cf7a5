#pragma once

#include "commerce/seats/seat_grant_controller.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

class QVBoxLayout;

namespace commerce::seats::views {

// "管理读者访问": the seats of one product over the author's reader
// contacts (bank-fixed, opened with a product), or of one reader over the
// author's published products (viewer-fixed, opened with a contact). Rows
// grant, restore, top up and cancel one seat; a selection runs a batch
// grant or cancel, one call at a time. Every operation answers false and
// shows nothing once the page is gone.
class SeatGrantManagementPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SeatGrantManagementPage(platform::state::Container& container, models::Ptr<models::SpectrumProduct> spectrumProduct,
                            models::Ptr<models::Contact> contact, QWidget* parent = nullptr);

    QCoro::Task<bool> grantSeat(std::int64_t spectrumProductId, Uuid viewerId, bool fromBatch = false,
                                bool silent = false);
    QCoro::Task<bool> rechargeEnergy(std::int64_t spectrumProductId, Uuid viewerId, QString rowKey);
    QCoro::Task<bool> submitRevoke(std::int64_t spectrumProductId, Uuid viewerId, QString rowKey,
                                   bool fromBatch = false, bool silent = false, bool refreshAfter = true);

    // One handler for the batch grant and the batch cancel of either view.
    enum class BatchAction { grant, revoke };
    QCoro::Task<> runBatch(BatchAction action);

    [[nodiscard]] const SeatGrantTarget& target() const { return target_; }

private:
    void update();
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildList(const SeatGrantState& state);
    [[nodiscard]] std::shared_ptr<SeatGrantController> controller() const;
    [[nodiscard]] const models::ViewerSpectrumAccess* loadedAccess(const Uuid& viewerId, std::int64_t productId) const;
    void showUserDetails(const models::Ptr<models::User>& user);

    platform::state::Container& container_;
    models::Ptr<models::SpectrumProduct> product_;
    models::Ptr<models::Contact> contact_;
    SeatGrantTarget target_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    // Where the author last scrolled the list to, kept over its rebuilds.
    int scrollOffset_ = 0;
    // The accesses of the last load, by reader (bank-fixed) or by product.
    std::map<Uuid, models::Ptr<models::ViewerSpectrumAccess>> accessByViewer_;
    std::map<std::int64_t, models::Ptr<models::ViewerSpectrumAccess>> accessByProduct_;
};

}  // namespace commerce::seats::views
