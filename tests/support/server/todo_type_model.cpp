/*
 * Answers the to-do type calls from a list in memory. install() fills three handlers of the
 * endpoint table; each first turns the bearer token into an author and then reads or changes that
 * author's types only. The handlers hold `this`, so the model must live as long as the server can
 * call them, and they read the failure flags at each call, so a test may switch them after
 * installing.
 */
#include "support/server/todo_type_model.h"

namespace testing_support {

namespace {
// One fixed time for each type keeps the answers independent of the clock.
const QString kCreatedAt = QStringLiteral("2026-01-01T00:00:00.000Z");

Response serverException(const char* message) {
    return Response::error(400, QStringLiteral("ServerException"), {{"message", message}});
}
}  // namespace

// Empty when the header does not start with "Bearer ", when no user has the token, or when the
// user has no author id; the handlers answer each of these as not signed in.
std::optional<QString> TodoTypeModel::authorOf(const RecordedRequest& request) {
    static const QByteArray prefix("Bearer ");
    const QByteArray authorization = request.authorization();
    if (!authorization.startsWith(prefix)) return std::nullopt;
    const auto* user = accounts_.userOfToken(QString::fromUtf8(authorization.mid(prefix.size())));
    if (!user || !user->authorId) return std::nullopt;
    return user->authorId;
}

// The creation time also serves as the update time, since a type is not edited once added.
Json TodoTypeModel::recordJson(const Type& type) {
    Json record = Json::object();
    record["__className__"] = "UserTodoType";
    record["id"] = type.id;
    record["authorId"] = type.authorId.toStdString();
    record["name"] = type.name.toStdString();
    record["icon"] = type.icon.toStdString();
    record["color"] = type.color.toStdString();
    record["createdAt"] = type.createdAt.toStdString();
    record["updatedAt"] = type.createdAt.toStdString();
    return record;
}

// The reference points into the vector, so a later add or delete can leave it dangling; copy what
// must last. Ids are not reused: after adding 1 and 2 and deleting 2, the next type gets 3.
const TodoTypeModel::Type& TodoTypeModel::add(const QString& authorId, const QString& name, const QString& icon,
                                              const QString& color) {
    types_.push_back({nextId_++, authorId, name, icon, color, kCreatedAt});
    return types_.back();
}

std::vector<TodoTypeModel::Type> TodoTypeModel::typesOf(const QString& authorId) const {
    std::vector<Type> own;
    for (const auto& type : types_)
        if (type.authorId == authorId) own.push_back(type);
    return own;
}

void TodoTypeModel::install(TestServer& server) {
    auto& todoType = server.endpoints().todoType;
    todoType.getTodoTypes = [this](const RecordedRequest& request) {
        const auto author = authorOf(request);
        if (!author) return AccountModel::notSignedIn();
        // The sign-in check comes first, so a caller without an author is told so even while this
        // flag is set.
        if (failListing) return serverException("listing failed");
        Json list = Json::array();
        for (const auto& type : typesOf(*author)) list.push_back(recordJson(type));
        return Response::json(list);
    };
    todoType.createTodoType = [this](const RecordedRequest& request, const QString& name, const QString& icon,
                                     const QString& color) {
        const auto author = authorOf(request);
        if (!author) return AccountModel::notSignedIn();
        if (failCreating) return serverException("creating failed");
        if (name.trimmed().isEmpty()) return serverException("类型名称不能为空");
        return Response::json(recordJson(add(*author, name.trimmed(), icon, color)));
    };
    todoType.deleteTodoType = [this](const RecordedRequest& request, std::int64_t id) {
        const auto author = authorOf(request);
        if (!author) return AccountModel::notSignedIn();
        // Id and author must both match, so another author's type looks the same as a missing one.
        const auto found = std::find_if(types_.begin(), types_.end(), [&](const Type& type) {
            return type.id == id && type.authorId == *author;
        });
        // Nothing to delete is an ordinary answer of false, not an error.
        if (found == types_.end()) return Response::json(false);
        types_.erase(found);
        return Response::json(true);
    };
}

}  // namespace testing_support
