/*
 * Creates the SMS crypto module's one protocol object on first use, giving SmsPassOnProtocol
 * nothing but the wire prefix.
 */
#include "protocol/modules/sms/sms_crypto_protocol.h"

#include "protocol/modules/module_names.h"

namespace protocol::sms {

SmsCryptoProtocol::SmsCryptoProtocol() : SmsPassOnProtocol(modules::kSmsCryptoPrefix) {}

const SmsCryptoProtocol& SmsCryptoProtocol::instance() {
    static SmsCryptoProtocol protocol;
    return protocol;
}

}  // namespace protocol::sms
