/*
 * Builds a failure's message from the record's log text, and reads its kind from the record's JSON
 * on demand.
 */
#include "protocol/error_record_failure.h"

#include "platform/json/json_text.h"

namespace protocol {

// The base is initialised before record_, so the message is read before the move empties `record`.
ErrorRecordFailure::ErrorRecordFailure(std::shared_ptr<const ProtocolModel> record)
    : Failure(record ? record->toLogString() : QStringLiteral("null")), record_(std::move(record)) {}

QString ErrorRecordFailure::kind() const {
    if (!record_) return QStringLiteral("ErrorRecord");
    const Json json = record_->toJson();
    const auto name = json.find("__className__");
    return name != json.end() && name->is_string() ? platform::json::toQString(name->get_ref<const std::string&>())
                                                   : QStringLiteral("ErrorRecord");
}

}  // namespace protocol
