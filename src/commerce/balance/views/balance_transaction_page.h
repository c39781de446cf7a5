#pragma once

#include "commerce/balance/balance_transactions.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <map>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
}

namespace commerce::balance {

// "交易记录": the fee card with the month's free use, then the author's
// transactions newest first, 20 more whenever the list is scrolled to
// within 80 px of its end. Rows already shown are never built again.
class BalanceTransactionPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kLoadMoreSlack = 80;

    explicit BalanceTransactionPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const BalanceTransactionPager& pager() const { return *pager_; }
    [[nodiscard]] QScrollArea* list() const { return scroll_; }
    [[nodiscard]] platform::ui::Label* feeText() const { return feeText_; }

private:
    QCoro::Task<> loadNextPage();
    void appendRows(std::size_t from);
    void showLoading();
    void showFeeText();
    void scrolled();

    platform::state::Container& container_;
    std::shared_ptr<BalanceTransactionPager> pager_ = std::make_shared<BalanceTransactionPager>();
    std::map<std::int64_t, QString> names_;
    platform::state::Subscription consumption_;
    platform::state::Subscription products_;
    QScrollArea* scroll_;
    QVBoxLayout* rows_;
    QWidget* initialSkeleton_;
    QWidget* moreSkeleton_;
    platform::ui::Label* feeText_;
};

// The fee card's text, with the month's free use when it is known.
[[nodiscard]] QString transactionFeeCardText(std::optional<std::pair<std::int64_t, std::int64_t>> usedAndLimit);

}  // namespace commerce::balance
