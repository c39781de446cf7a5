/*
 * Runs the invite scheme of a test server: owners hold codes, a binding ties an invitee to the
 * owner of a code, and the invitee's recharges credit that owner with a share. Two paths lead in,
 * the user endpoints set up by `install` and the listeners that the constructor places on the
 * ledger and the accounts. Both work on the same codes, bindings, rebates and registration times,
 * which `load` reads once at construction and `save` writes out whole after a change. Bindings
 * copy what they need from the code, so they go on working after it is removed.
 */
#include "support/server/invite_model.h"

#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <set>

namespace testing_support {

namespace {

using protocol::models::BalanceTransactionType;

std::string utf8(const QString& value) { return value.toStdString(); }
// A missing key reads as an empty string.
QString text(const Json& item, const char* key) { return QString::fromStdString(item.value(key, std::string())); }

Response serverException(const QString& message) {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", utf8(message)}, {"errorType", "InvalidOperationError"}});
}

// A refused binding is a normal JSON answer with `success` false and an error code, not the 400 of
// `serverException`. Without an error code the message is ignored and both error fields are null.
Response bindResult(std::optional<const char*> errorCode, const QString& message = {}) {
    Json answer{{"__className__", "BindInviteCodeResult"}, {"success", !errorCode.has_value()}};
    answer["errorCode"] = errorCode ? Json(*errorCode) : Json(nullptr);
    answer["errorMessage"] = errorCode ? Json(utf8(message)) : Json(nullptr);
    return Response::json(answer);
}

// Codes are compared as users type them: spaces around and letter case
// do not count.
QString normalised(const QString& code) { return code.trimmed().toUpper(); }

// Letters and digits that cannot be mistaken for one another.
QString newCodeText() {
    // I, L, O, 0 and 1 are left out, leaving 31 characters and so about 853 billion codes of 8.
    // All letters are upper case, so a new code already has its normalised form.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 8; ++i) code += alphabet.at(int(QRandomGenerator::global()->bounded(alphabet.size())));
    return code;
}

}  // namespace

// Stored state is loaded before the listeners are attached, so the first event already meets the
// earlier bindings and registrations.
InviteModel::InviteModel(AccountModel& accounts, BalanceLedger& ledger, Options options)
    : accounts_(accounts), ledger_(ledger), options_(std::move(options)), store_(options_.filePath) {
    load();
    // The ledger and the accounts outlive a model that is replaced (a
    // restart): their listeners reach this one only while it lives.
    const std::weak_ptr<InviteModel*> weak = self_;
    // Only recharges earn a rebate. The rebate is itself a ledger credit, of type `inviteRebate`,
    // and this test keeps it from earning another one further up the chain.
    ledger_.onCredited([weak](const QString& owner, const BalanceLedger::Movement& movement) {
        const auto model = weak.lock();
        if (model && movement.type == BalanceTransactionType::recharge)
            (*model)->rebateOnRecharge(owner, movement.points, movement.idempotencyKey);
    });
    // The code is optional. When it is missing or not a string the user is still registered, just
    // without a binding.
    accounts_.onUserAdded([weak](const QString& user, const Json& arguments) {
        const auto model = weak.lock();
        if (!model) return;
        const auto code = arguments.find("inviteCode");
        (*model)->registerUser(user, code != arguments.end() && code->is_string()
                                         ? std::optional<QString>(QString::fromStdString(code->get<std::string>()))
                                         : std::nullopt);
    });
}

std::int64_t InviteModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// With nothing stored, or something other than an object, the model starts empty. Fields missing
// from an item take defaults, so a partly filled record still loads.
void InviteModel::load() {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    nextId_ = stored->value("nextId", std::int64_t(1));
    for (const auto& item : stored->value("codes", Json::array())) {
        Code code{.id = item.value("id", std::int64_t(0)),
                  .owner = text(item, "owner"),
                  .code = text(item, "code"),
                  .createdMs = item.value("createdMs", std::int64_t(0)),
                  .deleted = item.value("deleted", false)};
        // Null or absent means that the code does not expire.
        if (item.contains("expiredMs") && item["expiredMs"].is_number_integer())
            code.expiredMs = item["expiredMs"].get<std::int64_t>();
        codes_.push_back(std::move(code));
    }
    for (const auto& item : stored->value("bindings", Json::array()))
        bindings_.push_back({.invitee = text(item, "invitee"),
                             .inviter = text(item, "inviter"),
                             .codeId = item.value("codeId", std::int64_t(0)),
                             .code = text(item, "code"),
                             .boundMs = item.value("boundMs", std::int64_t(0))});
    for (const auto& item : stored->value("rebates", Json::array()))
        rebates_.push_back({.inviter = text(item, "inviter"),
                            .invitee = text(item, "invitee"),
                            .points = item.value("points", std::int64_t(0)),
                            .atMs = item.value("atMs", std::int64_t(0))});
    // Held by name: items() only points into the object it walks.
    const Json registrations = stored->value("registrations", Json::object());
    for (const auto& [user, at] : registrations.items())
        if (at.is_number_integer()) registrations_[QString::fromStdString(user)] = at.get<std::int64_t>();
}

// Writes the complete state each time, so every method that changes a list or the id counter has
// to call it afterwards. A store that is not durable makes it a no-op and the model lives in
// memory only.
void InviteModel::save() const {
    if (!store_.isDurable()) return;
    Json codes = Json::array();
    for (const auto& code : codes_)
        codes.push_back({{"id", code.id},
                         {"owner", utf8(code.owner)},
                         {"code", utf8(code.code)},
                         {"createdMs", code.createdMs},
                         {"expiredMs", code.expiredMs ? Json(*code.expiredMs) : Json(nullptr)},
                         {"deleted", code.deleted}});
    Json bindings = Json::array();
    for (const auto& binding : bindings_)
        bindings.push_back({{"invitee", utf8(binding.invitee)},
                            {"inviter", utf8(binding.inviter)},
                            {"codeId", binding.codeId},
                            {"code", utf8(binding.code)},
                            {"boundMs", binding.boundMs}});
    Json rebates = Json::array();
    for (const auto& rebate : rebates_)
        rebates.push_back({{"inviter", utf8(rebate.inviter)},
                           {"invitee", utf8(rebate.invitee)},
                           {"points", rebate.points},
                           {"atMs", rebate.atMs}});
    Json registrations = Json::object();
    for (const auto& [user, at] : registrations_) registrations[utf8(user)] = at;
    store_.save(Json{{"nextId", nextId_},
                     {"codes", codes},
                     {"bindings", bindings},
                     {"rebates", rebates},
                     {"registrations", registrations}});
}

// Adding a code whose text is already known returns the existing id and leaves its owner and times
// alone, so the same seed can run again over loaded data. Unlike `findCode`, the search includes
// deleted codes, so seeding does not bring a removed code back.
std::int64_t InviteModel::addCode(const QString& owner, const QString& code, std::int64_t createdMs,
                                  std::optional<std::int64_t> expiredMs) {
    for (const auto& known : codes_)
        if (normalised(known.code) == normalised(code)) return known.id;
    codes_.push_back({.id = nextId_++, .owner = owner, .code = code, .createdMs = createdMs, .expiredMs = expiredMs});
    save();
    return codes_.back().id;
}

// The first time recorded wins. To give a user an older registration, call this before anything
// else registers them, be it `registerUser`, `bind` or `bindStatus`.
void InviteModel::setRegisteredAt(const QString& user, std::int64_t atMs) {
    if (registrations_.contains(user)) return;
    registrations_[user] = atMs;
    save();
}

// Looks without recording; `registrationOf` is the variant that fills the gap.
std::optional<std::int64_t> InviteModel::registeredAt(const QString& user) const {
    const auto found = registrations_.find(user);
    if (found == registrations_.end()) return std::nullopt;
    return found->second;
}

// A user without a recorded time counts as registered now, and that is saved at once. The binding
// window then runs from this first question and does not start afresh with each call.
std::int64_t InviteModel::registrationOf(const QString& user) {
    if (const auto known = registeredAt(user)) return *known;
    const std::int64_t now = nowMs();
    registrations_[user] = now;
    save();
    return now;
}

// With "AB2C" stored, " ab2c " finds it. Deleted codes are passed over but expired ones are
// returned, so callers that care check `expiredMs` themselves. The pointer is valid until `codes_`
// grows.
const InviteModel::Code* InviteModel::findCode(const QString& text) const {
    const QString wanted = normalised(text);
    for (const auto& code : codes_)
        if (!code.deleted && normalised(code.code) == wanted) return &code;
    return nullptr;
}

// Returning the first match is enough, because `seedBinding`, `registerUser` and `bind` each check
// here before adding, which keeps one binding per invitee.
const InviteModel::Binding* InviteModel::bindingOf(const QString& invitee) const {
    for (const auto& binding : bindings_)
        if (binding.invitee == invitee) return &binding;
    return nullptr;
}

// Applies neither the code's expiry nor the binding window, so a test can set up old bindings. It
// returns false for an unknown code, a user already bound, or the user's own code.
bool InviteModel::seedBinding(const QString& invitee, const QString& code, std::int64_t boundMs) {
    const Code* found = findCode(code);
    if (!found || bindingOf(invitee) || found->owner == invitee) return false;
    bindings_.push_back({.invitee = invitee, .inviter = found->owner, .codeId = found->id, .code = found->code, .boundMs = boundMs});
    save();
    return true;
}

// Adds to the history that `stats` reads and credits nothing in the ledger. The inviter comes from
// the binding, so `seedBinding` has to come first; without a binding the call does nothing.
void InviteModel::seedRebate(const QString& invitee, std::int64_t points, std::int64_t atMs) {
    const Binding* binding = bindingOf(invitee);
    if (!binding) return;
    // Invitee and time together identify a seeded rebate. Seeding the same pair again is ignored,
    // even with other points.
    const bool known = std::any_of(rebates_.begin(), rebates_.end(),
                                   [&](const Rebate& r) { return r.invitee == invitee && r.atMs == atMs; });
    if (known) return;
    rebates_.push_back({.inviter = binding->inviter, .invitee = invitee, .points = points, .atMs = atMs});
    save();
}

void InviteModel::registerUser(const QString& user, const std::optional<QString>& inviteCode) {
    const std::int64_t now = nowMs();
    // A time set beforehand, for example through `setRegisteredAt`, is kept.
    if (!registrations_.contains(user)) registrations_[user] = now;
    // A code that does not bind (unknown, one's own) leaves the
    // registration as it is, as the server does: binding is optional.
    if (inviteCode && !inviteCode->trimmed().isEmpty()) {
        const Code* code = findCode(*inviteCode);
        // A code is still good in the very millisecond it expires; `bind` draws the line at the
        // same place.
        const bool living = code && (!code->expiredMs || *code->expiredMs >= now);
        if (living && code->owner != user && !bindingOf(user))
            bindings_.push_back({.invitee = user, .inviter = code->owner, .codeId = code->id, .code = code->code, .boundMs = now});
    }
    // Saves in every case, since the registration time may be new even when no binding was made.
    save();
}

// Pays the inviter a share of one recharge and then notes it for `stats`. Whether the code has
// since expired or been removed plays no part, as only the binding is consulted.
void InviteModel::rebateOnRecharge(const QString& owner, std::int64_t points, const std::optional<QString>& key) {
    const Binding* binding = bindingOf(owner);
    // Integer division drops the fraction: at a rate of 5 percent, 100 points would give 5 and 19
    // points would give 0. A result of 0 or less is neither credited nor recorded.
    const std::int64_t rebate = points * kRebatePercent / 100;
    if (!binding || rebate <= 0) return;
    // `binding` points into `bindings_`, so the inviter is copied out before the ledger runs and
    // is used from the copy afterwards.
    const QString inviter = binding->inviter;
    const auto outcome = ledger_.credit(
        inviter, {.type = BalanceTransactionType::inviteRebate,
                  .points = rebate,
                  .note = QStringLiteral("邀请返利：") + displayNameOf(owner) + QStringLiteral(" 充值 %1").arg(points),
                  .commercial = false,
                  // One rebate per recharge, also when the recharge's credit is told again.
                  .idempotencyKey = key ? std::optional<QString>(QStringLiteral("invite-rebate:") + *key) : std::nullopt});
    // A credit the ledger did not carry out leaves no record, so the totals in `stats` do not run
    // ahead of the balance.
    if (!outcome.done) return;
    rebates_.push_back({.inviter = inviter, .invitee = owner, .points = rebate, .atMs = nowMs()});
    save();
}

// Prefers the trimmed user name. Failing that, a phone number of exactly 11 characters is masked,
// so 12345678901 shows as 123****8901. Any other case, including an unknown account, gets the
// fixed placeholder.
QString InviteModel::displayNameOf(const QString& user) const {
    const auto* account = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.authUserId == user; });
    if (account && account->userName && !account->userName->trimmed().isEmpty()) return account->userName->trimmed();
    if (account && account->phone && account->phone->size() == 11)
        return account->phone->left(3) + QStringLiteral("****") + account->phone->right(4);
    return QStringLiteral("未命名用户");
}

// An owner without an author id, or one the accounts do not know, is shown by the auth user id
// instead.
Json InviteModel::codeJson(const Code& code) const {
    const auto* owner = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.authUserId == code.owner; });
    // The use count is worked out from the bindings on each call, not stored, so it cannot drift
    // from them.
    const auto used = std::count_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.codeId == code.id; });
    return Json{{"__className__", "AuthorInviteCode"},
                {"id", code.id},
                {"authorId", utf8(owner && owner->authorId ? *owner->authorId : code.owner)},
                {"author", nullptr},
                {"code", utf8(code.code)},
                {"createdAt", wireTime(code.createdMs)},
                {"expiredAt", code.expiredMs ? Json(wireTime(*code.expiredMs)) : Json(nullptr)},
                {"usedCount", std::int64_t(used)}};
}

// Expired codes stay in the list; only deleted ones drop out. The newest come first, and codes of
// the same millisecond keep the order in which they were added.
Response InviteModel::myCodes(const RecordedRequest& request) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    std::vector<const Code*> own;
    for (const auto& code : codes_)
        if (!code.deleted && code.owner == caller->authUserId) own.push_back(&code);
    std::stable_sort(own.begin(), own.end(), [](const Code* a, const Code* b) { return a->createdMs > b->createdMs; });
    Json list = Json::array();
    for (const auto* code : own) list.push_back(codeJson(*code));
    return Response::json(list);
}

// Bindings and rebates are read separately and joined by invitee. With three friends bound and one
// of them having brought 30 and then 20 points, there are three records, that friend's summary
// says 50, the total is 50 and the active count is 1.
Response InviteModel::stats(const RecordedRequest& request) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    std::vector<const Binding*> friends;
    for (const auto& binding : bindings_)
        if (binding.inviter == caller->authUserId) friends.push_back(&binding);
    std::stable_sort(friends.begin(), friends.end(), [](const Binding* a, const Binding* b) { return a->boundMs > b->boundMs; });
    std::map<QString, std::int64_t> rebatedBy;
    std::int64_t total = 0;
    for (const auto& rebate : rebates_) {
        if (rebate.inviter != caller->authUserId) continue;
        // The first rebate of an invitee creates the entry at 0, so an invitee is in the map only
        // once a rebate exists. The choice of summary text and `activeInvitedCount` both build on
        // that.
        rebatedBy[rebate.invitee] += rebate.points;
        total += rebate.points;
    }
    Json records = Json::array();
    for (const auto* binding : friends) {
        const auto rebated = rebatedBy.find(binding->invitee);
        const QString summary = rebated == rebatedBy.end()
                                    ? QStringLiteral("已绑定 · 暂无充值")
                                    : QStringLiteral("累计返利 %1 积分").arg(rebated->second);
        records.push_back({{"__className__", "InviteRecordItem"},
                           {"inviteeDisplayName", utf8(displayNameOf(binding->invitee))},
                           {"boundAt", wireTime(binding->boundMs)},
                           {"rewardSummary", utf8(summary)}});
    }
    // The rate goes out as a fraction, and dividing by 100.0 keeps it from being cut to 0. The
    // level is fixed at 1, with no next requirement.
    return Response::json(Json{{"__className__", "InviteStatsResult"},
                               {"currentLevel", 1},
                               {"activeInvitedCount", std::int64_t(rebatedBy.size())},
                               {"totalRebateEarned", total},
                               {"nextLevelRequirement", nullptr},
                               {"currentBonusRate", kRebatePercent / 100.0},
                               {"recentInviteRecords", records}});
}

Response InviteModel::create(const RecordedRequest& request, std::optional<std::int64_t> expiredMs) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    if (!caller->authorId) return serverException(QStringLiteral("仅作者可生成邀请码"));
    QString code;
    // Draws again for as long as a code that is not deleted already has this text.
    do {
        code = newCodeText();
    } while (findCode(code));
    codes_.push_back({.id = nextId_++, .owner = caller->authUserId, .code = code, .createdMs = nowMs(), .expiredMs = expiredMs});
    save();
    return Response::json(codeJson(codes_.back()));
}

// Marks the code and keeps its record, so existing bindings still refer to a known id. An unknown
// id, a code already removed and someone else's code all answer false alike.
Response InviteModel::remove(const RecordedRequest& request, std::int64_t id) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    for (auto& code : codes_) {
        if (code.id != id || code.deleted || code.owner != caller->authUserId) continue;
        code.deleted = true;
        save();
        return Response::json(true);
    }
    return Response::json(false);
}

// The first check that fails decides the error code, so the order shows in the answers: a bound
// user whose window has closed hears `alreadyBound`, not `bindWindowExpired`, and a late user is
// told so before the code is even looked up.
Response InviteModel::bind(const RecordedRequest& request, const QString& text) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    if (!caller->userId) return bindResult("notRegistered", QStringLiteral("请先完成注册再绑定邀请码"));
    const QString user = caller->authUserId;
    if (bindingOf(user)) return bindResult("alreadyBound", QStringLiteral("你已绑定过邀请码，不能重复绑定"));
    const std::int64_t now = nowMs();
    // The deadline itself still counts, and one millisecond later is too late; `bindStatus` uses
    // the same limit. For a user without a recorded time, `registrationOf` starts the window here,
    // so this check passes.
    if (now > registrationOf(user) + kBindWindowMs)
        return bindResult("bindWindowExpired", QStringLiteral("已超过绑定期限：注册后 7 天内才能填写邀请码"));
    const Code* code = findCode(text);
    if (!code || (code->expiredMs && *code->expiredMs < now))
        return bindResult("inviteInvalidOrExpired", QStringLiteral("邀请码无效或已过期"));
    if (code->owner == user) return bindResult("selfInviteCode", QStringLiteral("不能绑定自己的邀请码"));
    // Inviter and code text are copied into the binding, so later rebates need no lookup of the
    // code.
    bindings_.push_back({.invitee = user, .inviter = code->owner, .codeId = code->id, .code = code->code, .boundMs = now});
    save();
    return bindResult(std::nullopt);
}

// Not a pure read: asking for a user without a recorded registration stores the present time,
// which fixes the deadline given here. `canBind` combines the caller checks made by `bind`, while
// the code itself can only be judged once it is entered.
Response InviteModel::bindStatus(const RecordedRequest& request) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const QString user = caller->authUserId;
    const bool bound = bindingOf(user) != nullptr;
    const std::int64_t deadline = registrationOf(user) + kBindWindowMs;
    return Response::json(Json{{"__className__", "InviteBindStatusResult"},
                               {"alreadyBound", bound},
                               {"canBind", !bound && caller->userId.has_value() && nowMs() <= deadline},
                               {"bindDeadline", wireTime(deadline)}});
}

// These handlers hold a plain `this`, unlike the constructor's listeners, which go through a weak
// pointer. The model therefore has to live for as long as the server may call them, or a successor
// has to install its own in their place.
void InviteModel::install(TestServer& server) {
    auto& user = server.endpoints().user;
    user.getMyInviteCodes = [this](const RecordedRequest& request) { return myCodes(request); };
    user.getInviteStats = [this](const RecordedRequest& request) { return stats(request); };
    // The wire timestamp becomes milliseconds here, the unit in which the model compares and
    // stores times; leaving it out creates a code that does not expire.
    user.createInviteCode = [this](const RecordedRequest& request, std::optional<protocol::Timestamp> expiredAt) {
        return create(request, expiredAt ? std::optional(expiredAt->millisecondsSinceEpoch()) : std::nullopt);
    };
    user.deleteInviteCode = [this](const RecordedRequest& request, std::int64_t id) { return remove(request, id); };
    user.bindInviteCode = [this](const RecordedRequest& request, const QString& code) { return bind(request, code); };
    user.getInviteBindStatus = [this](const RecordedRequest& request) { return bindStatus(request); };
}

}  // namespace testing_support
