#pragma once

#include "protocol/modules/sms/sms_pass_on_protocol.h"

namespace protocol::sms {

// The SMS crypto module, under "revuravaz_udav_era_vadove.".
class SmsCryptoProtocol final : public SmsPassOnProtocol {
public:
    [[nodiscard]] static const SmsCryptoProtocol& instance();

private:
    SmsCryptoProtocol();
};

}  // namespace protocol::sms
