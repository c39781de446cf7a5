/*
 * Declares four error records that hold nothing but a reason. Each has a bare type name, used for
 * reading and for its text form, and a class name with the SMS core prefix, used for writing.
 * fromJson hands out shared pointers to const, so a decoded error can't be changed by those who
 * hold it. The text form serves for logs too.
 */
#pragma once

#include "protocol/modules/sms/sms_enums.h"
#include "protocol/protocol_model.h"

#include <memory>
#include <string_view>

// The SMS core module's error records: the server raises them and they
// arrive as the error of a failed call. Their text form is their own,
// "SmsLoginException(reason: SmsLoginExceptionReason.expired)", in place of
// the JSON text.
namespace protocol::sms {

class SmsAccountRequestException final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsAccountRequestException";
    // The part before the point repeats modules::kSmsCorePrefix by hand, so a change of the
    // module's name has to be made in both places.
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsAccountRequestException";

    // Explicit, so that a bare reason is never silently turned into an error record.
    explicit SmsAccountRequestException(SmsAccountRequestExceptionReason reason);

    [[nodiscard]] static std::shared_ptr<const SmsAccountRequestException> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] QString toString() const override;
    // Sends the log the same text as toString(), which holds only the type name and the reason.
    [[nodiscard]] QString toLogString() const override { return toString(); }

    SmsAccountRequestExceptionReason reason;
};

// Its enum is the one with `passwordRequired`, so this error can also say that a password is
// needed, not just that the attempt was refused.
class SmsLoginException final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsLoginException";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsLoginException";

    explicit SmsLoginException(SmsLoginExceptionReason reason);

    [[nodiscard]] static std::shared_ptr<const SmsLoginException> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString toLogString() const override { return toString(); }

    SmsLoginExceptionReason reason;
};

// A distinct type and not a shared one with a kind field, so the reason's enum is fixed at compile
// time and a login reason can't be put in here.
class SmsPasswordResetException final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsPasswordResetException";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsPasswordResetException";

    explicit SmsPasswordResetException(SmsPasswordResetExceptionReason reason);

    [[nodiscard]] static std::shared_ptr<const SmsPasswordResetException> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString toLogString() const override { return toString(); }

    SmsPasswordResetExceptionReason reason;
};

// Besides the reasons for a bad or expired attempt, its enum names states of the accounts
// themselves, such as `phoneAlreadyBound` and `conflictStateChanged`.
class SmsPhoneBindException final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsPhoneBindException";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsPhoneBindException";

    explicit SmsPhoneBindException(SmsPhoneBindExceptionReason reason);

    [[nodiscard]] static std::shared_ptr<const SmsPhoneBindException> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString toLogString() const override { return toString(); }

    // Has no default value, so a record can't be built without choosing a reason; `unknown` has to
    // be passed like the others.
    SmsPhoneBindExceptionReason reason;
};

}  // namespace protocol::sms
