#pragma once

#include "commerce/balance/balance_transactions.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Label;
class PageHeader;
}

namespace commerce::balance {

class BusyButton;
class TransactionRowList;

// "交易记录": the fee card with the month's free use, then the author's
// transactions newest first, 20 more whenever the list is scrolled to
// within 80 px of its end. Rows already shown are never built again.
// "导出" asks how: rows picked in a selection mode and saved as CSV, or the
// full export page.
class BalanceTransactionPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kLoadMoreSlack = 80;

    explicit BalanceTransactionPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const BalanceTransactionPager& pager() const { return *pager_; }
    [[nodiscard]] QScrollArea* list() const { return scroll_; }
    [[nodiscard]] platform::ui::Label* feeText() const { return feeText_; }
    [[nodiscard]] platform::ui::PageHeader* header() const { return header_; }
    [[nodiscard]] bool inSelectionMode() const { return selecting_; }
    [[nodiscard]] const std::set<std::int64_t>& selectedKeys() const { return selected_; }
    [[nodiscard]] bool isExporting() const { return exporting_; }

    // The "选择记录导出" road of the export dialog: selection mode, nothing
    // picked.
    void enterSelectionMode();
    void leaveSelectionMode();
    // Taps on a row or its check box in selection mode.
    void toggleRow(int index);
    // "全选" / "取消全选".
    void toggleAll();
    // "导出 CSV": the picked rows in list order.
    QCoro::Task<> exportSelected();

private:
    QCoro::Task<> loadNextPage();
    QCoro::Task<> askHowToExport();
    void appendRows(std::size_t from);
    void showLoading();
    void showFeeText();
    void showSelection();
    // The header, the bar and the buttons of selection mode, not the rows.
    void showSelectionBar();
    void scrolled();

    platform::state::Container& container_;
    std::shared_ptr<BalanceTransactionPager> pager_ = std::make_shared<BalanceTransactionPager>();
    std::map<std::int64_t, QString> names_;
    platform::state::Subscription consumption_;
    platform::state::Subscription products_;
    platform::ui::PageHeader* header_;
    QWidget* back_;
    platform::ui::Button* cancelSelection_;
    platform::ui::Button* export_;
    platform::ui::Button* selectAll_;
    QWidget* selectionBar_;
    platform::ui::Label* selectedCount_;
    platform::ui::Button* barCancel_;
    BusyButton* exportCsv_;
    TransactionRowList* rowList_;
    std::set<std::int64_t> selected_;
    bool selecting_ = false;
    bool exporting_ = false;
    QScrollArea* scroll_;
    QVBoxLayout* rows_;
    QWidget* initialSkeleton_;
    QWidget* moreSkeleton_;
    platform::ui::Label* feeText_;
};

// The fee card's text, with the month's free use when it is known.
[[nodiscard]] QString transactionFeeCardText(std::optional<std::pair<std::int64_t, std::int64_t>> usedAndLimit);

}  // namespace commerce::balance
