#pragma once

#include "commerce/balance/pending_recharge_store.h"
#include "platform/async/timer.h"
#include "platform/state/notifier.h"
#include "platform/state/subscription.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace commerce::balance {

// Settles the orders the signed-in user left pending: polls them at once,
// then after a delay that grows by 30 s after each poll that needs a retry
// (up to 300 s) and falls back to 30 s with nothing pending. A paid order is
// removed, the balance refreshed and the success toasted once; a closed one
// is removed with a note; one older than a day is settled or dropped. A
// change of identity ends a running poll and polls the new user at once;
// signing out leaves it idle. Its state is always 0; kept with the router.
class RechargeRecoveryController final : public platform::state::Notifier<int> {
public:
    static constexpr std::chrono::seconds kBaseDelay{30};
    static constexpr std::chrono::seconds kDelayStep{30};
    static constexpr std::chrono::seconds kMaxDelay{300};
    static constexpr std::chrono::hours kMaxAge{24};

    int build() override;

    // The delay the next scheduled poll waits (for tests).
    [[nodiscard]] std::chrono::milliseconds currentDelay() const { return live_->delay; }
    [[nodiscard]] bool isPolling() const { return live_->pollingGeneration == live_->generation; }

private:
    enum class ExpiredResult { aborted, handled, queryFailed };
    // What outlives a disposal while a poll still runs.
    struct Live {
        platform::async::OneShotTimer timer;
        // A poll of an identity that is gone must not hold back the new
        // identity's poll: the flag belongs to the generation it started in.
        int generation = 0;
        std::optional<int> pollingGeneration;
        bool disposed = false;
        std::optional<QString> identityKey;
        std::chrono::milliseconds delay{kBaseDelay};
        platform::state::Subscription listener;
    };

    void identityChanged();
    void schedule(bool atOnce);
    QCoro::Task<> poll();
    // True when the record needs a retry.
    QCoro::Task<bool> recoverSingleOrder(const QString& authUserId, const PendingRechargeRecord& record);
    QCoro::Task<ExpiredResult> handleExpiredRecord(const QString& authUserId, const PendingRechargeRecord& record);
    QCoro::Task<> settlePaid(const QString& authUserId, const PendingRechargeRecord& record);
    [[nodiscard]] std::optional<QString> currentIdentity() const;
    [[nodiscard]] bool identityStill(const std::optional<QString>& key) const { return currentIdentity() == key; }

    std::shared_ptr<Live> live_ = std::make_shared<Live>();
};

extern const platform::state::NotifierProvider<RechargeRecoveryController> rechargeRecoveryControllerProvider;

}  // namespace commerce::balance
