/*
 * Converts the auth core records between JSON and shared objects that callers can only read.
 * Reading goes through a RecordReader labelled with the bare type name, writing through a
 * RecordWriter labelled with the prefixed class name. The key texts in a record's fromJson and
 * toJson must stay the same, or what one writes the other can't find.
 */
#include "protocol/modules/auth_core/auth_records.h"

#include "protocol/record_io.h"

namespace protocol::auth_core {

// The parameters have the members' names; inside the parentheses a name means the parameter, so
// each std::move empties the argument and not the member.
AuthGrant::AuthGrant(QString authStrategy, QString token, std::optional<Timestamp> tokenExpiresAt,
                     std::optional<QString> refreshToken, Uuid authUserId, std::vector<QString> scopeNames)
    : authStrategy(std::move(authStrategy)),
      token(std::move(token)),
      tokenExpiresAt(tokenExpiresAt),
      refreshToken(std::move(refreshToken)),
      authUserId(authUserId),
      scopeNames(std::move(scopeNames)) {}

// The values go to the constructor by position, and braces evaluate them left to right, so fields
// are read in the order written here.
std::shared_ptr<const AuthGrant> AuthGrant::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const AuthGrant>(AuthGrant{
        in.required<QString>("authStrategy"),
        in.required<QString>("token"),
        in.optional<Timestamp>("tokenExpiresAt"),
        in.optional<QString>("refreshToken"),
        in.required<Uuid>("authUserId"),
        in.required<std::vector<QString>>("scopeNames"),
    });
}

// Both tokens are handed to the writer as they are, unmasked, so the result is as secret as the
// grant itself.
Json AuthGrant::toJson() const {
    RecordWriter out(kClassName);
    out.put("authStrategy", authStrategy);
    out.put("token", token);
    out.put("tokenExpiresAt", tokenExpiresAt);
    out.put("refreshToken", refreshToken);
    out.put("authUserId", authUserId);
    out.put("scopeNames", scopeNames);
    return out.take();
}

AuthUserModel::AuthUserModel(std::optional<Uuid> id, Timestamp createdAt, std::vector<QString> scopeNames,
                             bool blocked)
    : id(id), createdAt(createdAt), scopeNames(std::move(scopeNames)), blocked(blocked) {}

std::shared_ptr<const AuthUserModel> AuthUserModel::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const AuthUserModel>(AuthUserModel{
        in.optional<Uuid>("id"),
        in.required<Timestamp>("createdAt"),
        in.required<std::vector<QString>>("scopeNames"),
        in.required<bool>("blocked"),
    });
}

Json AuthUserModel::toJson() const {
    RecordWriter out(kClassName);
    out.put("id", id);
    out.put("createdAt", createdAt);
    out.put("scopeNames", scopeNames);
    out.put("blocked", blocked);
    return out.take();
}

// Builds a separate object from copies of the fields. The copy is no longer the same object as the
// source, so the two match by their JSON text and not by pointer.
std::shared_ptr<const AuthUserModel> AuthUserModel::deepCopy() const {
    return std::make_shared<const AuthUserModel>(id, createdAt, scopeNames, blocked);
}

UserProfileModel::UserProfileModel(std::optional<QString> userName, std::optional<QString> fullName,
                                   std::optional<QString> email, std::optional<QString> imageUrl)
    : userName(std::move(userName)),
      fullName(std::move(fullName)),
      email(std::move(email)),
      imageUrl(std::move(imageUrl)) {}

// The four fields share one type, so swapping two of these lines still compiles and puts, say, the
// email into fullName. Keep the order of the constructor's parameters.
std::shared_ptr<const UserProfileModel> UserProfileModel::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const UserProfileModel>(UserProfileModel{
        in.optional<QString>("userName"),
        in.optional<QString>("fullName"),
        in.optional<QString>("email"),
        in.optional<QString>("imageUrl"),
    });
}

Json UserProfileModel::toJson() const {
    RecordWriter out(kClassName);
    out.put("userName", userName);
    out.put("fullName", fullName);
    out.put("email", email);
    out.put("imageUrl", imageUrl);
    return out.take();
}

// The order matters here for the same reason as in fromJson.
std::shared_ptr<const UserProfileModel> UserProfileModel::deepCopy() const {
    return std::make_shared<const UserProfileModel>(userName, fullName, email, imageUrl);
}

}  // namespace protocol::auth_core
