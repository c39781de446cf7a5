#include "account/sign_in/sms_idp_calls.h"

#include "app/server/server_client.h"

namespace account::sign_in {

using platform::rpc::CallArguments;

QCoro::Task<protocol::Uuid> startLogin(app::server::ServerClient& client, QString phone) {
    return client.smsIdp().call<protocol::Uuid>(QStringLiteral("startLogin"), CallArguments().add("phone", phone));
}

QCoro::Task<std::shared_ptr<const protocol::sms::SmsVerifyLoginResult>> verifyLoginCode(
    app::server::ServerClient& client, protocol::Uuid loginRequestId, QString verificationCode) {
    return client.smsIdp().call<protocol::sms::SmsVerifyLoginResult>(
        QStringLiteral("verifyLoginCode"),
        CallArguments().add("loginRequestId", loginRequestId).add("verificationCode", verificationCode));
}

QCoro::Task<GrantPtr> finishLogin(app::server::ServerClient& client, QString loginToken, QString phone,
                                  std::optional<QString> password) {
    return client.smsIdp().call<protocol::auth_core::AuthGrant>(
        QStringLiteral("finishLogin"),
        CallArguments().add("loginToken", loginToken).add("phone", phone).add("password", password));
}

QCoro::Task<GrantPtr> loginWithPassword(app::server::ServerClient& client, QString phone, QString password) {
    return client.smsIdp().call<protocol::auth_core::AuthGrant>(
        QStringLiteral("loginWithPassword"), CallArguments().add("phone", phone).add("password", password));
}

QCoro::Task<protocol::Uuid> startPasswordReset(app::server::ServerClient& client, QString phone) {
    return client.smsIdp().call<protocol::Uuid>(QStringLiteral("startPasswordReset"),
                                                CallArguments().add("phone", phone));
}

QCoro::Task<std::shared_ptr<const protocol::sms::SmsVerifyPasswordResetResult>> verifyPasswordResetCode(
    app::server::ServerClient& client, protocol::Uuid resetRequestId, QString verificationCode) {
    return client.smsIdp().call<protocol::sms::SmsVerifyPasswordResetResult>(
        QStringLiteral("verifyPasswordResetCode"),
        CallArguments().add("resetRequestId", resetRequestId).add("verificationCode", verificationCode));
}

QCoro::Task<> finishPasswordReset(app::server::ServerClient& client, QString resetToken, QString phone,
                                  QString password) {
    return client.smsIdp().call<void>(
        QStringLiteral("finishPasswordReset"),
        CallArguments().add("resetToken", resetToken).add("phone", phone).add("password", password));
}

QCoro::Task<std::shared_ptr<const protocol::sms::SmsSamePasswordBanner>> getSamePasswordBanner(
    app::server::ServerClient& client) {
    return client.smsAuthUi().call<protocol::sms::SmsSamePasswordBanner>(QStringLiteral("getSamePasswordBanner"));
}

}  // namespace account::sign_in
