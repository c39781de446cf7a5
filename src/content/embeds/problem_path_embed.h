#pragma once

#include "platform/json/json.h"

#include <optional>

namespace content::embeds {

using platform::json::Json;

// A reference to a solution-flow scope inside content: a custom embed
// "problem_path" whose data is the JSON text of {"scopeKind", "scopeRefId"}.
struct ProblemPathEmbed {
    Json data;  // as stored: the JSON text, or an object

    // The embed of an insert's value ({"custom": ...} or {"problem_path": ...}).
    [[nodiscard]] static std::optional<ProblemPathEmbed> ofEmbedValue(const Json& embedValue);

    // The data as a map: an empty map when it is not the JSON text of an
    // object (a list, say) or does not read at all.
    [[nodiscard]] Json dataMap() const;
};

}  // namespace content::embeds
