/*
 * Writes a node reference as a custom embed with two nested layers of JSON text, and reads its
 * payload back from there or from a direct "nodes" member.
 */
#include "content/format/node_reference_embed.h"

#include "content/format/delta_readers.h"
#include "platform/json/json_text.h"

namespace content::format {

Json NodeReferenceEmbed::toEmbedValue() const {
    Json payload = Json::object();
    payload["id"] = id;
    if (title) payload["title"] = *title;
    Json custom = Json::object();
    custom["nodes"] = encodeJsonText(payload);
    return Json{{"custom", encodeJsonText(custom)}};
}

std::optional<Json> nodeReferencePayloadMap(const Json& embedValue) {
    const auto custom = customPayloadOf(embedValue);
    // When a custom payload decodes, only its "nodes" counts.
    const Json* nodes = custom ? member(*custom, "nodes") : member(embedValue, "nodes");
    if (!nodes) return std::nullopt;
    return decodeJsonMapLoose(*nodes);
}

}  // namespace content::format
