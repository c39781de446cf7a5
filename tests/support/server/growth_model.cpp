/*
 * Computes the growth dashboard from a registration log, a list of recharges and, when given, the
 * balance ledger. install answers the dashboard call with summary and wraps the user.addUser
 * handler found at that moment, so new sign-ups join the log. Additions and account deletions
 * rewrite the stored file, which the constructor reads back. Invite codes live in memory and must
 * be added again after each start, before requests that should recognize them.
 */
#include "support/server/growth_model.h"

#include "protocol/models/admin_console.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/admin_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <set>

namespace testing_support {

namespace {

using protocol::models::AdminGrowthTimeWindowPreset;

constexpr std::int64_t kDay = 24LL * 3600 * 1000;
constexpr std::int64_t kShanghai = 8LL * 3600 * 1000;

// Bad input is answered with status 400 and a message for the operator, rather than by throwing.
Response refusal(const char* message) {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", message}, {"errorType", "InvalidOperationError"}});
}

// The first instant of the Shanghai day that holds `ms`.
std::int64_t shanghaiDayStart(std::int64_t ms) {
    const std::int64_t local = ms + kShanghai;
    // Integer division truncates toward zero, so times before the epoch need their own branch to
    // round down. For local = -1 it gives -86400000 / 86400000 = -1, the day before, where plain
    // division would give 0.
    const std::int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    // Shifting back returns a UTC instant. For ms = 57600000, local is 86400000 and day is 1, so
    // the result is 57600000 again: 16:00 UTC is midnight in Shanghai.
    return day * kDay - kShanghai;
}

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// store_ reads the path from options_, not from the moved-from parameter. This relies on options_
// being declared before store_ in the class, as members are initialized in declaration order.
GrowthModel::GrowthModel(AccountModel& accounts, const AdminModel& admins, Options options)
    : accounts_(accounts), admins_(admins), options_(std::move(options)), store_(options_.filePath) {
    load();
    // The callback captures this, so the model has to outlive any account deletion that can still
    // be reported.
    accounts_.onAccountDeleted([this](const QString& authUserId) {
        // A deleted account's entries are flagged, not erased: summary skips them, while
        // registrations() still shows them.
        for (auto& registration : registrations_)
            if (registration.authUserId == authUserId) registration.deleted = true;
        save();
    });
}

std::int64_t GrowthModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// The whole log is written after each addition, so seeding many entries writes the file as many
// times.
void GrowthModel::addRegistration(Registration registration) {
    registrations_.push_back(std::move(registration));
    save();
}

void GrowthModel::addRecharge(Recharge recharge) {
    recharges_.push_back(std::move(recharge));
    save();
}

Response GrowthModel::summary(const RecordedRequest& request, const std::optional<QString>& inviteCode,
                              const QString& preset, std::optional<std::int64_t> startDayMs,
                              std::optional<std::int64_t> endDayMs) {
    // The operator guard comes first, so another caller gets its refusal before the window or the
    // code is looked at.
    if (auto refused = admins_.refuseNonOperator(request)) return *refused;
    std::int64_t start = 0;
    std::int64_t end = 0;
    const std::int64_t today = shanghaiDayStart(nowMs());
    if (preset == QStringLiteral("custom")) {
        if (!startDayMs || !endDayMs) return refusal("自定义时间窗须给出开始日与结束日");
        // A custom day is the UTC midnight of its date: the Shanghai day of that date.
        start = shanghaiDayStart(*startDayMs + kShanghai);
        // The last day is included by moving the end to the start of the next day. With 2 January
        // as both days, the window runs from 1 January 16:00 UTC to 2 January 16:00 UTC.
        end = shanghaiDayStart(*endDayMs + kShanghai) + kDay;
        // The end already holds the extra day, so equal days pass with a window of one day. A last
        // day one before the first makes start equal end and is refused.
        if (start >= end) return refusal("开始日不能晚于结束日");
        if ((end - start) / kDay > 366) return refusal("时间窗不能超过 366 天");
    } else {
        // A preset other than custom and last30Days counts as seven days. Today is one of them, so
        // the start lies six days back and the end is the coming Shanghai midnight.
        const int days = preset == QStringLiteral("last30Days") ? 30 : 7;
        start = today - (days - 1) * kDay;
        end = today + kDay;
    }
    // The code as applied: a known one as stored, another as sent.
    std::optional<QString> applied;
    bool known = false;
    // A blank code means no filter, the same as none at all.
    if (inviteCode && !inviteCode->trimmed().isEmpty()) {
        applied = *inviteCode;
        // The comparison uses the trimmed text, while an unknown code stays in `applied` exactly
        // as sent. With "ABC" stored, " abc " is applied as "ABC".
        for (const auto& code : codes_) {
            if (code.compare(inviteCode->trimmed(), Qt::CaseInsensitive) == 0) {
                applied = code;
                known = true;
            }
        }
    }
    // Decides who counts at all, whatever the window. Without a filter each live registration with
    // a code passes; with an unknown code none does, even if a registration carries that same
    // text.
    const auto counts = [&](const Registration& r) {
        if (r.deleted || !r.inviteCode) return false;
        if (!applied) return true;
        return known && r.inviteCode->compare(*applied, Qt::CaseInsensitive) == 0;
    };
    std::int64_t authors = 0, viewers = 0, newAuthors = 0, newViewers = 0;
    // Holds the counted accounts regardless of when they registered, so a recharge within the
    // window counts for someone who joined long before it. The set also keeps an account with two
    // log entries from having its ledger read twice.
    std::set<QString> members;
    for (const auto& r : registrations_) {
        if (!counts(r)) continue;
        members.insert(r.authUserId);
        (r.author ? authors : viewers) += 1;
        // The window is half open: an entry at exactly `end` belongs to the next day.
        if (r.registeredAtMs >= start && r.registeredAtMs < end) (r.author ? newAuthors : newViewers) += 1;
    }
    std::int64_t rechargePoints = 0, rechargeCount = 0;
    // Hides the method of the same name inside this function: it adds to the totals and stores
    // nothing. Both recharge sources go through it, so they share one test for owner and window.
    const auto addRecharge = [&](const QString& owner, std::int64_t points, std::int64_t at) {
        if (!members.count(owner) || at < start || at >= end) return;
        rechargePoints += points;
        ++rechargeCount;
    };
    for (const auto& recharge : recharges_) addRecharge(recharge.authUserId, recharge.points, recharge.atMs);
    // The ledger is optional. Its movements are read afresh for each summary, and types other than
    // recharge are passed over.
    if (ledger_) {
        for (const auto& owner : members) {
            for (const auto& movement : ledger_->transactions(owner)) {
                if (movement->transactionType() != protocol::models::BalanceTransactionType::recharge) continue;
                addRecharge(owner, movement->amount(), movement->timestamp().millisecondsSinceEpoch());
            }
        }
    }
    const auto roleCounts = [](std::int64_t a, std::int64_t v) {
        return protocol::models::AdminGrowthRoleCounts::create({.authorCount = a, .viewerCount = v, .totalCount = a + v});
    };
    // `registered` covers the whole log and `growth` just the window, both under the same code
    // filter. The window bounds are returned as UTC instants with an exclusive end.
    return recordReply(*protocol::models::AdminGrowthDashboardResponse::create({
        .registered = roleCounts(authors, viewers),
        .growth = roleCounts(newAuthors, newViewers),
        .recharge = protocol::models::AdminGrowthRechargeSummary::create(
            {.totalAmount = rechargePoints, .transactionCount = rechargeCount}),
        .appliedInviteCode = applied,
        .windowPreset = protocol::enumFromName<AdminGrowthTimeWindowPreset>(preset),
        .windowStartUtc = protocol::Timestamp::fromMillisecondsSinceEpoch(start),
        .windowEndUtcExclusive = protocol::Timestamp::fromMillisecondsSinceEpoch(end),
    }));
}

void GrowthModel::load() {
    const auto stored = store_.load();
    // A missing file or one that is not a JSON object leaves the model empty and stored_ false, so
    // the caller can still seed it.
    if (!stored || !stored->is_object()) return;
    // Set before the lists are read: a file with empty lists also counts as a stored log.
    stored_ = true;
    for (const auto& item : stored->value("registrations", Json::array())) {
        Registration r{.authUserId = QString::fromStdString(item.value("authUserId", std::string())),
                       .author = item.value("author", false),
                       .registeredAtMs = item.value("registeredAtMs", std::int64_t{0}),
                       .deleted = item.value("deleted", false)};
        // save writes a missing code as null, so the type is checked before reading. An absent or
        // null code stays unset, which summary tells apart from a code.
        if (item.contains("inviteCode") && item["inviteCode"].is_string())
            r.inviteCode = QString::fromStdString(item["inviteCode"].get<std::string>());
        registrations_.push_back(std::move(r));
    }
    for (const auto& item : stored->value("recharges", Json::array())) {
        recharges_.push_back({.authUserId = QString::fromStdString(item.value("authUserId", std::string())),
                              .points = item.value("points", std::int64_t{0}),
                              .atMs = item.value("atMs", std::int64_t{0})});
    }
}

// Writes both lists in full. Recharges read from the ledger are not part of them, so they are not
// counted a second time after a restart.
void GrowthModel::save() const {
    Json registrations = Json::array();
    for (const auto& r : registrations_) {
        registrations.push_back({{"authUserId", utf8(r.authUserId)},
                                 {"author", r.author},
                                 {"inviteCode", r.inviteCode ? Json(utf8(*r.inviteCode)) : Json()},
                                 {"registeredAtMs", r.registeredAtMs},
                                 {"deleted", r.deleted}});
    }
    Json recharges = Json::array();
    for (const auto& r : recharges_)
        recharges.push_back({{"authUserId", utf8(r.authUserId)}, {"points", r.points}, {"atMs", r.atMs}});
    store_.save(Json{{"registrations", std::move(registrations)}, {"recharges", std::move(recharges)}});
}

void GrowthModel::install(TestServer& server) {
    auto& endpoints = server.endpoints();
    endpoints.adminGrowthDashboard.getGrowthDashboardSummary =
        [this](const RecordedRequest& request, const std::optional<QString>& inviteCode,
               AdminGrowthTimeWindowPreset preset, std::optional<protocol::Timestamp> startDay,
               std::optional<protocol::Timestamp> endDay) {
            // Keeps an absent day absent, so summary can refuse a custom window that lacks one.
            const auto ms = [](const std::optional<protocol::Timestamp>& t) {
                return t ? std::optional<std::int64_t>(t->millisecondsSinceEpoch()) : std::nullopt;
            };
            return summary(request, inviteCode, protocol::enumName(preset), ms(startDay), ms(endDay));
        };
    // A registration through the client joins the log with its code.
    auto previous = endpoints.user.addUser;
    // The earlier handler is held by copy, because this assignment replaces it in the endpoint. It
    // therefore has to be in place before install runs.
    endpoints.user.addUser = [this, previous](const RecordedRequest& request, bool isAuthor, auto&&... rest) {
        const auto* before = accounts_.callerOf(request.authorization());
        // Reduced to a bool before the handler runs, since the handler may change the account that
        // `before` points to.
        const bool hadRecord = before && before->userId;
        // The remaining arguments are passed without forwarding, so they are not moved from and
        // the code can still be read below.
        const Response answer = previous(request, isAuthor, rest...);
        const auto* after = accounts_.callerOf(request.authorization());
        // Logs just the call that gave the caller a user record. A failed call, or a repeated one
        // by a registered user, adds nothing.
        if (!hadRecord && after && after->userId) {
            // The code is found by position, as the second argument after isAuthor. A change in
            // the endpoint's parameter order must be followed here.
            const auto& code = std::get<1>(std::forward_as_tuple(rest...));
            std::optional<QString> inviteCode;
            if (code && !code->trimmed().isEmpty()) {
                // A known code is logged in its stored spelling, an unknown one trimmed. A blank
                // one leaves the entry without a code, so it is logged but not counted.
                inviteCode = code->trimmed();
                for (const auto& known : codes_)
                    if (known.compare(*inviteCode, Qt::CaseInsensitive) == 0) inviteCode = known;
            }
            addRegistration({.authUserId = after->authUserId,
                             .author = isAuthor,
                             .inviteCode = inviteCode,
                             .registeredAtMs = nowMs()});
        }
        return answer;
    };
}

}  // namespace testing_support
