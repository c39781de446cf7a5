#pragma once

#include "protocol/models/admin_console.h"

#include <QWidget>

#include <cstdint>

namespace admin {

// One figure: the label at the left, the plain decimal value at the right
// (no grouping), emphasised for a total.
class GrowthStatRow : public QWidget {
    Q_OBJECT

public:
    GrowthStatRow(const QString& label, std::int64_t value, bool emphasised = false, QWidget* parent = nullptr);
};

// "作者", "读者" and "合计" of a role count under a title and subtitle.
[[nodiscard]] QWidget* growthRoleCountsCard(const QString& title, const QString& subtitle,
                                            const protocol::models::AdminGrowthRoleCounts& counts);
// "充值": the window's Alipay points and the number of payments.
[[nodiscard]] QWidget* growthRechargeCard(const protocol::models::AdminGrowthRechargeSummary& recharge);

}  // namespace admin
