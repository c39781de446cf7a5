#include "protocol/modules/sms/sms_hash_protocol.h"

#include "protocol/modules/module_names.h"

namespace protocol::sms {

SmsHashProtocol::SmsHashProtocol() : SmsPassOnProtocol(modules::kSmsHashPrefix) {}

const SmsHashProtocol& SmsHashProtocol::instance() {
    static SmsHashProtocol protocol;
    return protocol;
}

}  // namespace protocol::sms
