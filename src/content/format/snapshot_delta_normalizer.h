#pragma once

#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace content::format {

using platform::json::Json;

// Brings stored fields of a node into one form before snapshots are
// compared. The results are compared, never stored.
class SnapshotDeltaNormalizer {
public:
    // A JSON list keeps its object items (others are dropped); an item whose
    // insert holds a formula gets {"math": the key-sorted formula map}. Null
    // stays null, the empty text and anything that is not a list stay as
    // they are. A failure is reported silently and the text kept.
    [[nodiscard]] static std::optional<QString> normalizeDeltaJsonField(const std::optional<QString>& text);
    // The same for a field whose text is already decoded as `value`.
    [[nodiscard]] static QString normalizeDecodedDeltaJsonField(const QString& text, const Json& value);

    // A title as one plain line: texts without "\r" and with "\n" as a blank,
    // formulas as "[math:" + the formula map's JSON + "]", other embeds as
    // "[embed]", trimmed. A text that is not a list of insert ops comes back
    // trimmed.
    [[nodiscard]] static QString normalizeTitle(const QString& text);
};

}  // namespace content::format
