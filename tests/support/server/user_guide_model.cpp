/*
 * Remembers which guides each user has completed and answers the guide calls from that. The
 * constructor reads the stored state once; afterwards the map in memory is what queries read, and
 * each mark or reset changes it first and then writes it out through save(). The handlers hold
 * `this`, so the model must outlive their use by the server.
 */
#include "support/server/user_guide_model.h"

namespace testing_support {

// The stored form is an object of arrays, such as {"user1":["guideA","guideB"]}. Without a stored
// object the model starts empty; a user whose value is not an array, and keys that are not
// strings, are skipped while the rest still loads.
UserGuideModel::UserGuideModel(AccountModel& accounts, QString filePath)
    : accounts_(accounts), store_(std::move(filePath)) {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    for (const auto& [user, keys] : stored->items()) {
        if (!keys.is_array()) continue;
        auto& own = completed_[QString::fromStdString(user)];
        for (const auto& key : keys)
            if (key.is_string()) own.insert(QString::fromStdString(key.get<std::string>()));
    }
}

std::optional<QString> UserGuideModel::callerOf(const RecordedRequest& request) {
    static const QByteArray prefix("Bearer ");
    const QByteArray authorization = request.authorization();
    if (!authorization.startsWith(prefix)) return std::nullopt;
    const auto* user = accounts_.userOfToken(QString::fromUtf8(authorization.mid(prefix.size())));
    if (!user) return std::nullopt;
    return user->authUserId;
}

// Looks up with find() so that asking about an unknown user gives false without adding an entry
// for them.
bool UserGuideModel::isCompleted(const QString& authUserId, const QString& guideKey) const {
    const auto own = completed_.find(authUserId);
    return own != completed_.end() && own->second.contains(guideKey);
}

// The empty state is saved at once, so a durable store does not bring the old marks back on the
// next load. The counters and a pending failure stay as they are.
void UserGuideModel::resetAll() {
    completed_.clear();
    save();
}

// Writes the whole map each time, not just the change; a store that is not durable is left alone.
void UserGuideModel::save() const {
    if (!store_.isDurable()) return;
    Json state = Json::object();
    for (const auto& [user, keys] : completed_) {
        Json list = Json::array();
        for (const auto& key : keys) list.push_back(key.toStdString());
        state[user.toStdString()] = list;
    }
    store_.save(state);
}

void UserGuideModel::install(TestServer& server) {
    auto& guides = server.endpoints().userGuide;
    guides.queryGuideStates = [this](const RecordedRequest& request, const std::vector<QString>& keys) {
        const auto caller = callerOf(request);
        if (!caller) return AccountModel::notSignedIn();
        // Counted before the failure check, so a query made to fail still counts, while one from a
        // caller not signed in does not.
        ++queries_;
        if (failNextQuery_) {
            // Cleared before answering, so just one query fails.
            failNextQuery_ = false;
            return Response::error(500, QStringLiteral("ServerException"), {{"message", "guide query failed"}});
        }
        Json states = Json::object();
        for (const auto& key : keys) states[key.toStdString()] = isCompleted(*caller, key);
        Json answer = Json::object();
        answer["__className__"] = "UserGuideStatesResponse";
        answer["states"] = states;
        return Response::json(answer);
    };
    guides.markGuideCompleted = [this](const RecordedRequest& request, const QString& key) {
        const auto caller = callerOf(request);
        if (!caller) return AccountModel::notSignedIn();
        // Marking the same guide twice counts 2 here, while the set keeps the key once.
        ++marks_;
        completed_[*caller].insert(key);
        save();
        return Response::empty();
    };
}

}  // namespace testing_support
