/*
 * Builds the text of the recharge contract as a list of lines, filling in the order number, the
 * signing time and the two parties. It keeps no state and changes nothing, so the same arguments
 * give the same text.
 */
#include "commerce/balance/recharge_contract.h"

#include "protocol/models/auth_core_module.h"

#include <QStringList>

namespace commerce::balance {

QString contractParty(const protocol::models::Ptr<protocol::models::User>& user) {
    QStringList parts;
    const auto add = [&parts](const std::optional<QString>& text) {
        // Absent and empty texts are both skipped, so the join leaves no dangling separator: user
        // name "li", an empty e-mail and id 7 give "li / ID: 7".
        if (text && !text->isEmpty()) parts << *text;
    };
    if (user) {
        if (const auto& profile = user->userProfile()) {
            const auto& name = profile->userName();
            // An empty user name counts as missing and gives way to the full name.
            add(name && !name->isEmpty() ? name : profile->fullName());
            add(profile->email());
        }
        if (user->id()) parts << QStringLiteral("ID: ") + user->id()->toString();
    }
    return parts.isEmpty() ? QStringLiteral("当前登录账号") : parts.join(QStringLiteral(" / "));
}

// signedAt is printed as passed, without a time zone conversion, so the caller chooses local time.
// A null user is allowed.
QString rechargeContractText(const std::optional<QString>& lastOutTradeNo, const QDateTime& signedAt,
                             const QString& operatorName, const protocol::models::Ptr<protocol::models::User>& user) {
    QStringList lines;
    // Each empty QString becomes a blank line in the joined text.
    lines << QStringLiteral("《额度充值交易合同》") << QString()
          << QStringLiteral("合同编号：") + lastOutTradeNo.value_or(QStringLiteral("下单后自动生成"))
          << QStringLiteral("签署时间：") + signedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          << QStringLiteral("甲方（途衡）：") + operatorName << QStringLiteral("乙方（用户）：") + contractParty(user)
          << QString() << QStringLiteral("一、交易目的")
          << QStringLiteral("本次交易用于为账号充值虚拟额度，额度仅可在本应用内使用，不可转让、提现或兑换现金。") << QString()
          << QStringLiteral("二、额度用途") << QStringLiteral("充值获得的虚拟额度可用于支付本应用数字化服务，包括但不限于：")
          << QStringLiteral("1. 作者工具服务费；") << QStringLiteral("2. 读者下钻学习能量的扩容；")
          << QStringLiteral("3. 应用内其他数字化服务或功能。") << QString() << QStringLiteral("三、交付说明")
          << QStringLiteral("支付成功后，额度会在系统处理完成后入账（可能存在短暂延迟）。") << QString()
          << QStringLiteral("四、退费说明")
          << QStringLiteral("鉴于虚拟额度及数字化服务的特殊性，依据适用法律法规与本应用规则，本次交易不支持 7 天无理由退货。")
          << QString() << QStringLiteral("五、其他") << QStringLiteral("如对交易或服务有疑问，可联系技术支持。");
    return lines.join(u'\n');
}

}  // namespace commerce::balance
