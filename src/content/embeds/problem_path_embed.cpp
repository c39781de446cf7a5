/*
 * Finds the problem_path data in an embed value and decodes it to a map on request.
 */
#include "content/embeds/problem_path_embed.h"

#include "content/format/delta_readers.h"
#include "content/format/embed_types.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"

namespace content::embeds {

std::optional<ProblemPathEmbed> ProblemPathEmbed::ofEmbedValue(const Json& embedValue) {
    const std::string key = platform::json::toStdString(content::format::embed_types::problemPath);
    const auto custom = content::format::customPayloadOf(embedValue);
    // Without a custom payload the value itself is searched for the key.
    const Json* data = content::format::member(custom ? *custom : embedValue, key);
    if (!data) return std::nullopt;
    // The data is copied, so the result does not depend on embedValue staying alive.
    return ProblemPathEmbed{*data};
}

Json ProblemPathEmbed::dataMap() const { return content::format::decodeJsonObjectOrEmpty(data); }

}  // namespace content::embeds
