#pragma once

#include "protocol/models/people.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace commerce::balance {

// Party B of the contract: the profile's user name (else full name), its
// e-mail and "ID: " + the user's id, the present ones joined by " / ", or
// "当前登录账号" when none is.
[[nodiscard]] QString contractParty(const protocol::models::Ptr<protocol::models::User>& user);

// The whole recharge contract: its number (the last order's trade number,
// or "下单后自动生成"), the signing time (the order's, else now), party A
// (the operator's registered name) and party B, and its five sections.
[[nodiscard]] QString rechargeContractText(const std::optional<QString>& lastOutTradeNo, const QDateTime& signedAt,
                                           const QString& operatorName,
                                           const protocol::models::Ptr<protocol::models::User>& user);

}  // namespace commerce::balance
