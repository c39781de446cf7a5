#pragma once

#include "protocol/models/balance.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Label;
}

namespace commerce::balance {

class BusyButton;

// "交易记录导出": the whole history in one call, then all of it as one CSV
// file. A failed load shows its message with "重新获取" and keeps the
// rows an earlier load gave.
class BalanceTransactionExportPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit BalanceTransactionExportPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>>& transactions() const {
        return transactions_;
    }
    [[nodiscard]] bool isLoading() const { return loading_; }
    [[nodiscard]] bool isExporting() const { return exporting_; }

    QCoro::Task<> loadAll();
    QCoro::Task<> exportAll();

private:
    void show();

    platform::state::Container& container_;
    std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>> transactions_;
    std::map<std::int64_t, QString> names_;
    platform::state::Subscription products_;
    bool loading_ = false;
    bool exporting_ = false;
    std::optional<QString> error_;

    QWidget* loaded_;
    QWidget* failed_;
    QWidget* skeleton_;
    platform::ui::Label* count_;
    platform::ui::Label* refreshing_;
    platform::ui::Label* note_;
    platform::ui::Label* errorText_;
    platform::ui::Button* reload_;
    platform::ui::Button* retry_;
    BusyButton* exportAll_;
};

}  // namespace commerce::balance
