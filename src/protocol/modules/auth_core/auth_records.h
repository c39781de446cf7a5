#pragma once

#include "protocol/protocol_model.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"

#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The records of the server framework's auth core module, as our own
// stand-ins: the session grant every sign-in call answers, and the user
// account and profile that other records carry.
namespace protocol::auth_core {

// The signed-in session: held by the auth session manager in secure
// storage. `token` and `refreshToken` are secrets.
class AuthGrant final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "AuthGrant";
    static constexpr std::string_view kClassName = "auth_core.AuthGrant";

    AuthGrant(QString authStrategy, QString token, std::optional<Timestamp> tokenExpiresAt,
              std::optional<QString> refreshToken, Uuid authUserId, std::vector<QString> scopeNames);

    [[nodiscard]] static std::shared_ptr<const AuthGrant> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString authStrategy;
    QString token;
    std::optional<Timestamp> tokenExpiresAt;
    std::optional<QString> refreshToken;
    Uuid authUserId;
    std::vector<QString> scopeNames;
};

// A user's account with the authentication service.
class AuthUserModel final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "AuthUserModel";
    static constexpr std::string_view kClassName = "auth_core.AuthUserModel";

    AuthUserModel(std::optional<Uuid> id, Timestamp createdAt, std::vector<QString> scopeNames, bool blocked);

    [[nodiscard]] static std::shared_ptr<const AuthUserModel> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] std::shared_ptr<const AuthUserModel> deepCopy() const;

    std::optional<Uuid> id;
    Timestamp createdAt;
    std::vector<QString> scopeNames;
    bool blocked;
};

// The account's profile: the names, e-mail and image address.
class UserProfileModel final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "UserProfileModel";
    static constexpr std::string_view kClassName = "auth_core.UserProfileModel";

    UserProfileModel(std::optional<QString> userName, std::optional<QString> fullName,
                     std::optional<QString> email, std::optional<QString> imageUrl);

    [[nodiscard]] static std::shared_ptr<const UserProfileModel> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] std::shared_ptr<const UserProfileModel> deepCopy() const;

    std::optional<QString> userName;
    std::optional<QString> fullName;
    std::optional<QString> email;
    std::optional<QString> imageUrl;
};

}  // namespace protocol::auth_core
