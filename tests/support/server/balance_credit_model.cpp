/*
 * Lets an operator credit an author's balance in two steps, a preview that issues a grant id and
 * an apply that spends it. Both pass the operator guard first and fill one result as they go, so a
 * refusal carries what was known up to that point. The grants map links the two steps: preview
 * writes an entry, and apply compares its arguments with it before asking the ledger to book the
 * points. The map is written to the store after each change and read back on construction. The
 * ledger's own idempotency key is a second barrier against crediting one grant twice.
 */
#include "support/server/balance_credit_model.h"

#include "protocol/models/admin_demo_credit.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/admin_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QUuid>

namespace testing_support {

namespace {

using protocol::models::AdminUserBalanceCreditApplyResult;
using protocol::models::AdminUserBalanceCreditNote;
using protocol::models::AdminUserBalanceCreditPreviewResult;

std::string utf8(const QString& text) { return text.toStdString(); }
// A missing key reads as an empty string.
QString text(const Json& json, const char* key) { return QString::fromStdString(json.value(key, std::string())); }

}  // namespace

// store_ is built from options_, not from the parameter, which has been moved from by then. This
// works because the header declares options_ before store_; swapping the two members would break
// it.
BalanceCreditModel::BalanceCreditModel(AccountModel& accounts, const AdminModel& admins, BalanceLedger& ledger,
                                       Options options)
    : accounts_(accounts), admins_(admins), ledger_(ledger), options_(std::move(options)), store_(options_.filePath) {
    load();
}

// Keeps the first 3 and last 4 characters: 12345678901 becomes 123****8901. Below 7 characters the
// two ends would overlap, so the whole number is hidden.
QString BalanceCreditModel::maskPhone(const QString& phone) {
    if (phone.size() < 7) return QStringLiteral("****");
    return phone.left(3) + QStringLiteral("****") + phone.right(4);
}

// Audits a credit without booking it. The checks run from who is asking, to who receives, to how
// much, and a grant is stored only when all of them pass.
Response BalanceCreditModel::preview(const RecordedRequest& request, const QString& phone, std::int64_t amount,
                                     const QString& note, const std::optional<QString>& reason) {
    if (auto refused = admins_.refuseNonOperator(request)) return *refused;
    // The result is dereferenced below without a test, so the guard above has to run first.
    const auto* caller = accounts_.callerOf(request.authorization());
    const QString target = phone.trimmed();
    // The match is exact after trimming the spaces around the input; other spellings of the same
    // number are not found.
    const auto* user = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.phone == target; });
    AdminUserBalanceCreditPreviewResult::Fields fields{
        .operatorAdminId = protocol::Uuid::parse(caller->authUserId),
        .targetPhone = target,
        .amount = amount,
        .note = protocol::enumFromName<AdminUserBalanceCreditNote>(note),
        .reason = reason,
        .auditPassed = false,
        .rejectsAdminAccount = false,
    };
    // Moves fields into the reply, so it must be the last use of them; callers return its result
    // at once.
    const auto refuse = [&](const QString& why) {
        fields.blockReason = why;
        return recordReply(*AdminUserBalanceCreditPreviewResult::create(std::move(fields)));
    };
    if (!user) return refuse(QStringLiteral("未找到该手机号对应的用户"));
    fields.targetAuthUserId = protocol::Uuid::parse(user->authUserId);
    fields.userName = user->userName;
    fields.maskedPhone = maskPhone(target);
    // An unset isOperatorAccount skips this check. It comes before the author check, so an
    // operator account gets the operator refusal even if it has no author id.
    if (options_.isOperatorAccount && options_.isOperatorAccount(user->authUserId)) {
        fields.rejectsAdminAccount = true;
        return refuse(QStringLiteral("不能给管理员账号加款"));
    }
    if (!user->authorId) return refuse(QStringLiteral("目标用户不是作者，无法加款"));
    // The balances go in before the amount is checked, so a refusal over the amount still shows
    // what the author holds. The projected balance is filled only once the amount has passed.
    const auto held = ledger_.account(user->authUserId);
    fields.currentBalance = held.balance();
    fields.currentCommercialBalance = held.commercial;
    fields.currentPromotionalBalance = held.promotional;
    if (amount < 1) return refuse(QStringLiteral("加款金额必须是正整数"));
    // The limit itself is allowed: with the default, 100,000 passes and 100,001 is refused.
    if (amount > options_.maxAmount)
        return refuse(QStringLiteral("单次加款不能超过 %1 积分").arg(options_.maxAmount));
    fields.projectedBalanceAfter = held.balance() + amount;
    const QString grantId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The account found now is stored with the grant, and apply credits that one. Saving before
    // the reply means an id the operator has seen is already in the store.
    grants_[grantId] = Grant{.phone = target, .amount = amount, .note = note, .targetAuthUserId = user->authUserId};
    save();
    fields.grantRequestId = grantId;
    fields.auditPassed = true;
    return recordReply(*AdminUserBalanceCreditPreviewResult::create(std::move(fields)));
}

// Spends a grant id from preview. A refusal books nothing and leaves the grant as it was, so the
// same id can be tried again with corrected input.
Response BalanceCreditModel::apply(const RecordedRequest& request, const QString& phone, std::int64_t amount,
                                   const QString& note, const QString& reason, const QString& grantRequestId,
                                   const QString& confirmProduction) {
    if (auto refused = admins_.refuseNonOperator(request)) return *refused;
    const auto* caller = accounts_.callerOf(request.authorization());
    const QString target = phone.trimmed();
    // With no phrase configured nothing counts as confirmed, so each apply is refused. Only the
    // operator's input is trimmed, not the configured phrase.
    const bool confirmed = !options_.confirmPhrase.isEmpty() && confirmProduction.trimmed() == options_.confirmPhrase;
    AdminUserBalanceCreditApplyResult::Fields fields{
        .operatorAdminId = protocol::Uuid::parse(caller->authUserId),
        .targetPhone = target,
        .grantRequestId = grantRequestId,
        .amount = amount,
        .note = protocol::enumFromName<AdminUserBalanceCreditNote>(note),
        .reason = reason,
        .applied = false,
        .success = false,
        .idempotentReplay = false,
        .confirmedProduction = confirmed,
    };
    const auto refuse = [&](const QString& why) {
        fields.blockReason = why;
        return recordReply(*AdminUserBalanceCreditApplyResult::create(std::move(fields)));
    };
    if (!confirmed) return refuse(QStringLiteral("确认短语不匹配"));
    const auto found = grants_.find(grantRequestId);
    if (found == grants_.end()) return refuse(QStringLiteral("grantRequestId 无效，请重新预检"));
    Grant& grant = found->second;
    // Compares the trimmed phone and the note's wire name, the same forms that preview stored. The
    // reason is not part of the grant and may differ between the two steps.
    if (grant.phone != target || grant.amount != amount || grant.note != note)
        return refuse(QStringLiteral("grantRequestId 与手机号、金额或事由不一致，请重新预检"));
    fields.targetAuthUserId = protocol::Uuid::parse(grant.targetAuthUserId);
    // Spaces around the reason do not count. As this precedes the replay branch, a repeated call
    // also needs a long enough reason.
    if (reason.trimmed().size() < 4) return refuse(QStringLiteral("reason 至少 4 个字符"));
    // applied stays null until a credit has gone through, so a value here means the grant is
    // spent. The flags are changed on a copy; the stored answer keeps its own.
    if (!grant.applied.is_null()) {
        // A replay: the first answer, marked as such, and no second credit.
        Json replay = grant.applied;
        replay["applied"] = false;
        replay["idempotentReplay"] = true;
        return Response::json(replay);
    }
    // Has to be read before the credit, as the answer reports the balance on both sides of it.
    const auto before = ledger_.account(grant.targetAuthUserId);
    // The grant id serves as the idempotency key. Should the ledger hold the credit while the
    // grant here has no stored answer, the ledger refuses the key and no points are added twice.
    const auto outcome = ledger_.credit(
        grant.targetAuthUserId,
        {.type = protocol::models::BalanceTransactionType::adminGrant,
         .points = amount,
         .note = protocol::models::label(protocol::enumFromName<AdminUserBalanceCreditNote>(note)) + QStringLiteral("：") + reason.trimmed(),
         .commercial = true,
         .idempotencyKey = grantRequestId});
    if (!outcome.done) return refuse(QStringLiteral("该 grantRequestId 已入账"));
    const auto movements = ledger_.transactions(grant.targetAuthUserId);
    fields.applied = true;
    fields.success = true;
    fields.balanceBefore = before.balance();
    // Taken from the credit's outcome, a copy made before the ledger ran its credit listeners, so
    // points they add are not included.
    fields.balanceAfter = outcome.account.balance();
    fields.commercialBalanceBefore = before.commercial;
    fields.commercialBalanceAfter = outcome.account.commercial;
    if (!movements.empty()) fields.transactionId = movements.front()->id();
    // The stored JSON is also what goes out, so a replay differs from the first answer only in its
    // two flags.
    grant.applied = AdminUserBalanceCreditApplyResult::create(std::move(fields))->toJson();
    save();
    return Response::json(grant.applied);
}

// Without a stored object the map stays empty. An entry lacking applied loads as null and counts
// as not yet spent.
void BalanceCreditModel::load() {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    const Json grants = stored->value("grants", Json::object());
    for (const auto& [id, item] : grants.items()) {
        grants_[QString::fromStdString(id)] = Grant{.phone = text(item, "phone"),
                                                    .amount = item.value("amount", std::int64_t{0}),
                                                    .note = text(item, "note"),
                                                    .targetAuthUserId = text(item, "targetAuthUserId"),
                                                    .applied = item.value("applied", Json())};
    }
}

// Writes the complete map, spent and unspent grants alike. The keys must match those that load
// reads.
void BalanceCreditModel::save() const {
    Json grants = Json::object();
    for (const auto& [id, grant] : grants_) {
        grants[utf8(id)] = Json{{"phone", utf8(grant.phone)},
                                {"amount", grant.amount},
                                {"note", utf8(grant.note)},
                                {"targetAuthUserId", utf8(grant.targetAuthUserId)},
                                {"applied", grant.applied}};
    }
    store_.save(Json{{"grants", std::move(grants)}});
}

// Turns the note into its wire name for both calls, so that apply compares like with like.
void BalanceCreditModel::install(TestServer& server) {
    auto& calls = server.endpoints().adminUserBalanceCredit;
    calls.previewUserBalanceCredit = [this](const RecordedRequest& request, const QString& phone, std::int64_t amount,
                                            AdminUserBalanceCreditNote note, const std::optional<QString>& reason) {
        return preview(request, phone, amount, protocol::enumName(note), reason);
    };
    calls.applyUserBalanceCredit = [this](const RecordedRequest& request, const QString& phone, std::int64_t amount,
                                          AdminUserBalanceCreditNote note, const QString& reason,
                                          const QString& grantRequestId, const QString& confirmProduction) {
        return apply(request, phone, amount, protocol::enumName(note), reason, grantRequestId, confirmProduction);
    };
}

}  // namespace testing_support
