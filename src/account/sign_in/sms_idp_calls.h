#pragma once

#include "protocol/modules/auth_core/auth_records.h"
#include "protocol/modules/sms/sms_results.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::server {
class ServerClient;
}

// The calls of the SMS sign-in endpoints. The client sends every one of
// them without the authorization header.
namespace account::sign_in {

using GrantPtr = std::shared_ptr<const protocol::auth_core::AuthGrant>;

[[nodiscard]] QCoro::Task<protocol::Uuid> startLogin(app::server::ServerClient& client, QString phone);
[[nodiscard]] QCoro::Task<std::shared_ptr<const protocol::sms::SmsVerifyLoginResult>> verifyLoginCode(
    app::server::ServerClient& client, protocol::Uuid loginRequestId, QString verificationCode);
// `password` none goes as null, in its place.
[[nodiscard]] QCoro::Task<GrantPtr> finishLogin(app::server::ServerClient& client, QString loginToken, QString phone,
                                                std::optional<QString> password);
[[nodiscard]] QCoro::Task<GrantPtr> loginWithPassword(app::server::ServerClient& client, QString phone,
                                                      QString password);
[[nodiscard]] QCoro::Task<protocol::Uuid> startPasswordReset(app::server::ServerClient& client, QString phone);
[[nodiscard]] QCoro::Task<std::shared_ptr<const protocol::sms::SmsVerifyPasswordResetResult>>
verifyPasswordResetCode(app::server::ServerClient& client, protocol::Uuid resetRequestId, QString verificationCode);
QCoro::Task<> finishPasswordReset(app::server::ServerClient& client, QString resetToken, QString phone,
                                  QString password);
[[nodiscard]] QCoro::Task<std::shared_ptr<const protocol::sms::SmsSamePasswordBanner>> getSamePasswordBanner(
    app::server::ServerClient& client);

}  // namespace account::sign_in
