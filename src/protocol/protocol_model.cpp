#include "protocol/protocol_model.h"

#include "platform/json/json_text.h"
#include "protocol/log_form.h"

namespace protocol {

ProtocolModel::~ProtocolModel() = default;

QString ProtocolModel::toString() const {
    return platform::json::toQString(platform::json::encode(toJson()));
}

QString ProtocolModel::toLogString() const {
    return platform::json::toQString(platform::json::encode(maskSecrets(toJson())));
}

QDebug operator<<(QDebug debug, const ProtocolModel& record) {
    const QDebugStateSaver saver(debug);
    debug.noquote() << record.toLogString();
    return debug;
}

}  // namespace protocol
