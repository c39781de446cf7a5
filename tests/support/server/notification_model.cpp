/*
 * Keeps the notifications of all recipients in one list, loaded from the file store on
 * construction and written back whole after each change. The endpoint handlers first turn the
 * request's authorization into a user id, then read or mark just the entries of that recipient, so
 * one user's call cannot touch another's. The handlers capture this model, so it must outlive
 * their use by the server.
 */
#include "support/server/notification_model.h"

#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QDateTime>

#include <algorithm>

namespace testing_support {

namespace {

// A missing key, a null and a value of another type all give nullopt, so an odd entry in the file
// loads with a default instead of throwing.
std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<std::int64_t> optionalInt(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// Writes an absent number as an explicit null, which optionalInt reads back as absent.
Json intOrNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

NotificationModel::NotificationModel(AccountModel& accounts, QString filePath)
    : accounts_(accounts), store_(std::move(filePath)), now_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    const auto stored = store_.load();
    if (!stored || !stored->is_array()) return;
    for (const auto& item : *stored) {
        Notification notification;
        notification.id = item.value("id", std::int64_t{0});
        notification.recipientId = optionalText(item, "recipientId").value_or(QString());
        notification.type = optionalText(item, "type").value_or(QString());
        notification.title = optionalText(item, "title").value_or(QString());
        notification.body = optionalText(item, "body");
        notification.relatedProductId = optionalInt(item, "relatedProductId");
        notification.relatedRequestId = optionalInt(item, "relatedRequestId");
        notification.moderationStatus = optionalText(item, "moderationStatus");
        notification.accessRequestStatus = optionalText(item, "accessRequestStatus");
        notification.read = item.value("read", false);
        notification.createdAtMs = item.value("createdAtMs", std::int64_t{0});
        // Keeps new ids above the stored ones whatever their order: after loading ids 9 and 4 the
        // next is 10.
        nextId_ = std::max(nextId_, notification.id + 1);
        items_.push_back(std::move(notification));
    }
}

Json NotificationModel::toJson(const Notification& notification) {
    return Json{{"__className__", "AppNotification"},
                {"id", notification.id},
                {"recipientId", notification.recipientId.toStdString()},
                {"type", notification.type.toStdString()},
                {"title", notification.title.toStdString()},
                {"body", textOrNull(notification.body)},
                {"relatedProductId", intOrNull(notification.relatedProductId)},
                {"relatedRequestId", intOrNull(notification.relatedRequestId)},
                {"moderationStatus", textOrNull(notification.moderationStatus)},
                {"accessRequestStatus", textOrNull(notification.accessRequestStatus)},
                {"read", notification.read},
                {"createdAt", wireTime(notification.createdAtMs)}};
}

void NotificationModel::save() const {
    if (!store_.isDurable()) return;
    Json all = Json::array();
    for (const auto& notification : items_) {
        auto item = toJson(notification);
        // The file's entries are the wire form plus the time in milliseconds. The constructor
        // reads this number and not createdAt, so the order by time survives a restart.
        item["createdAtMs"] = notification.createdAtMs;
        all.push_back(std::move(item));
    }
    store_.save(all);
}

// An id set by the caller is overwritten, and a time of 0 counts as unset. The id is returned from
// the list's last item because the argument has been moved from.
std::int64_t NotificationModel::add(Notification notification) {
    notification.id = nextId_++;
    if (notification.createdAtMs == 0) notification.createdAtMs = now_();
    items_.push_back(std::move(notification));
    save();
    return items_.back().id;
}

std::vector<NotificationModel::Notification> NotificationModel::of(const QString& recipientId) const {
    std::vector<Notification> mine;
    for (const auto& notification : items_)
        if (notification.recipientId == recipientId) mine.push_back(notification);
    // Newest first; the later of two at one time first.
    std::stable_sort(mine.begin(), mine.end(), [](const Notification& a, const Notification& b) {
        // With times 500, 900 and 900 for ids 1, 2 and 3 the order is 3, 2, 1.
        return a.createdAtMs != b.createdAtMs ? a.createdAtMs > b.createdAtMs : a.id > b.id;
    });
    return mine;
}

// Null both when the authorization leads to no account and when the account has no user id; the
// handlers answer either as not signed in. The pointer leads into the account, so it is for use
// within the call and not for keeping.
const QString* NotificationModel::callerUserId(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    return caller && caller->userId ? &*caller->userId : nullptr;
}

void NotificationModel::install(TestServer& server) {
    auto& table = server.endpoints().notification;
    table.getNotifications = [this](const RecordedRequest& request, std::int64_t limit, std::int64_t offset) {
        const auto* me = callerUserId(request);
        if (!me) return AccountModel::notSignedIn();
        const auto mine = of(*me);
        // A negative offset counts as 0, and an offset past the end or a limit of 0 or less gives
        // an empty page. With five notifications, offset 3 and limit 10 give the items at 3 and 4.
        Json page = Json::array();
        for (auto i = std::max<std::int64_t>(offset, 0);
             i < static_cast<std::int64_t>(mine.size()) && static_cast<std::int64_t>(page.size()) < limit; ++i)
            page.push_back(toJson(mine[static_cast<std::size_t>(i)]));
        return Response::json(page);
    };
    table.getUnreadCount = [this](const RecordedRequest& request) {
        const auto* me = callerUserId(request);
        if (!me) return AccountModel::notSignedIn();
        const auto mine = of(*me);
        return Response::json(std::count_if(mine.begin(), mine.end(), [](const auto& n) { return !n.read; }));
    };
    table.markAsRead = [this](const RecordedRequest& request, std::int64_t id) {
        const auto* me = callerUserId(request);
        if (!me) return AccountModel::notSignedIn();
        // An id that is unknown or belongs to another recipient changes nothing and still gets the
        // empty answer.
        for (auto& notification : items_)
            if (notification.id == id && notification.recipientId == *me) notification.read = true;
        save();
        return Response::empty();
    };
    table.markAllAsRead = [this](const RecordedRequest& request) {
        const auto* me = callerUserId(request);
        if (!me) return AccountModel::notSignedIn();
        for (auto& notification : items_)
            if (notification.recipientId == *me) notification.read = true;
        save();
        return Response::empty();
    };
}

}  // namespace testing_support
