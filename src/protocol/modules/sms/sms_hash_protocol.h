#pragma once

#include "protocol/modules/sms/sms_pass_on_protocol.h"

namespace protocol::sms {

// The SMS hash module, under "zezevuzor_iviv_uru_vara.".
class SmsHashProtocol final : public SmsPassOnProtocol {
public:
    [[nodiscard]] static const SmsHashProtocol& instance();

private:
    SmsHashProtocol();
};

}  // namespace protocol::sms
