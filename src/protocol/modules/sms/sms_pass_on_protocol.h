#pragma once

#include "protocol/modules/module_protocol.h"

#include <string_view>

namespace protocol::sms {

// The shape of the SMS hash and SMS crypto modules: no types of their own;
// they pass names, envelopes and types on to the auth core module, the SMS
// core module and the identity-provider module, in that order.
class SmsPassOnProtocol : public modules::ModuleProtocol {
protected:
    explicit SmsPassOnProtocol(std::string_view prefix);
};

}  // namespace protocol::sms
