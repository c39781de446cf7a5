/*
 * Builds the cards of the growth dashboard from server figures. Both public functions turn a model
 * into GrowthStatRow widgets and pass them to card(), which stacks them under a title and
 * subtitle. The figures are copied into labels when a card is built, so new data needs new cards.
 */
#include "admin/growth/growth_cards.h"

#include "platform/ui/card.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin {

namespace {

// The rows arrive without a parent and get one when they join the column, so each must be a fresh
// widget used in one card only.
QWidget* card(const QString& title, const QString& subtitle, std::initializer_list<QWidget*> rows) {
    auto* frame = new platform::ui::Card;
    frame->setTitle(title);
    frame->setDescription(subtitle);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (auto* row : rows) column->addWidget(row);
    frame->setContent(content);
    return frame;
}

}  // namespace

GrowthStatRow::GrowthStatRow(const QString& label, std::int64_t value, bool emphasised, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* name = new platform::ui::Label(label, platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
    auto* figure = new platform::ui::Label(QString::number(value), emphasised ? platform::ui::TextRole::titleMedium
                                                                              : platform::ui::TextRole::bodyMedium);
    // Each row gives its figure this same name, so a lookup has to start from a particular row to
    // find a particular value.
    figure->setObjectName(QStringLiteral("growth-stat-value"));
    if (emphasised) figure->setWeight(700);
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(figure);
}

// The total is the server's own count, not the sum of the two rows above it, and is the only
// emphasised row.
QWidget* growthRoleCountsCard(const QString& title, const QString& subtitle,
                              const protocol::models::AdminGrowthRoleCounts& counts) {
    return card(title, subtitle,
                {new GrowthStatRow(QStringLiteral("作者"), counts.authorCount()),
                 new GrowthStatRow(QStringLiteral("读者"), counts.viewerCount()),
                 new GrowthStatRow(QStringLiteral("合计"), counts.totalCount(), true)});
}

QWidget* growthRechargeCard(const protocol::models::AdminGrowthRechargeSummary& recharge) {
    return card(QStringLiteral("充值"), QStringLiteral("所选时间窗内支付宝到账积分"),
                {new GrowthStatRow(QStringLiteral("金额（积分）"), recharge.totalAmount()),
                 new GrowthStatRow(QStringLiteral("笔数"), recharge.transactionCount())});
}

}  // namespace admin
