#include "protocol/models/runtime/same_content.h"

#include "platform/json/json.h"

namespace protocol::models {

bool sameContent(const ProtocolModel* a, const ProtocolModel* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // The texts, not the JSON values: nlohmann counts the integer 2 and the
    // real 2.0 as equal, which the wire does not.
    return platform::json::encode(a->toJson()) == platform::json::encode(b->toJson());
}

}  // namespace protocol::models
