#pragma once

#include "protocol/wire_enum.h"

// The SMS core module's enums. None of them fails on a name it lacks: each
// reads such a name as its default.
namespace protocol::sms {

LORVAN_ENUM_WITH_DEFAULT(SmsAccountRequestExceptionReason, unknown, expired, invalid, policyViolation,
                         tooManyAttempts, unknown)
LORVAN_ENUM_WITH_DEFAULT(SmsLoginExceptionReason, unknown, invalid, tooManyAttempts, expired, passwordRequired,
                         policyViolation, unknown)
LORVAN_ENUM_WITH_DEFAULT(SmsPasswordResetExceptionReason, unknown, invalid, tooManyAttempts, expired,
                         policyViolation, samePassword, unknown)
LORVAN_ENUM_WITH_DEFAULT(SmsPhoneBindExceptionReason, unknown, invalid, tooManyAttempts, expired,
                         phoneAlreadyBound, conflictStateChanged, bindAndLoginDisabled, unknown)
LORVAN_ENUM_WITH_DEFAULT(SmsBindAndLoginDisabledReason, unknown, oldAccountHasDifferentWechat, policyRejected,
                         unknown)
LORVAN_ENUM_WITH_DEFAULT(SmsBindFinishDecision, registerNew, bindAndLogin, registerNew)
LORVAN_ENUM_WITH_DEFAULT(SmsPasswordResetBlockedReason, unknown, passwordNotSetYet, unknown)

}  // namespace protocol::sms
