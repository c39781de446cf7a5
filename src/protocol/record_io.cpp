#include "protocol/record_io.h"

namespace protocol {

RecordReader::RecordReader(const Json& json, std::string_view recordName)
    : json_(json), recordName_(recordName) {
    if (!json.is_object()) {
        codec::throwWrongKind(std::string(recordName), json);
    }
}

const Json& RecordReader::member(std::string_view key) const {
    static const Json absent;
    const auto found = json_.find(key);
    return found == json_.end() ? absent : *found;
}

void RecordReader::throwInField(const TypeError& error, std::string_view key) const {
    throw TypeError(error.message() + QStringLiteral(" in \"") + platform::json::toQString(key) +
                    QStringLiteral("\" of ") + platform::json::toQString(recordName_));
}

RecordWriter::RecordWriter(std::string_view className) : json_(Json::object()) {
    json_["__className__"] = std::string(className);
}

}  // namespace protocol
