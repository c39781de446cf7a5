/*
 * Finds clue embeds, reads their ids and takes them out of custom payloads. An embed counts as a
 * clue only if propositionPayloadOfEmbed finds a payload and propositionIdOfEmbedValue gets a UUID
 * from it. The id list and the embed index both rest on these two steps, so they agree on what a
 * clue is.
 */
#include "content/format/proposition_embeds.h"

#include "content/format/delta_readers.h"
#include "platform/json/json_text.h"
#include "content/format/media_references.h"

namespace content::format {

std::optional<Json> propositionPayloadOfEmbed(const Json& embedValue) {
    if (!embedValue.is_object()) return std::nullopt;
    // A direct null does not end the search; the custom payload is tried next.
    if (const Json* direct = member(embedValue, "proposition"); direct && !direct->is_null()) return *direct;
    const auto custom = customPayloadOf(embedValue);
    if (!custom) return std::nullopt;
    const Json* inner = member(*custom, "proposition");
    if (!inner || inner->is_null()) return std::nullopt;
    return *inner;
}

std::optional<QString> propositionIdOfEmbedValue(const Json& payload) {
    if (payload.is_object()) return member(payload, "id") ? uuidOrNone(*member(payload, "id")) : std::nullopt;
    const auto text = textOf(payload);
    if (!text || text->isEmpty()) return std::nullopt;
    auto decoded = tryDecodeStoredJson(*text);
    // Unwraps one further layer of text and no more; a value that is still a text after that has
    // no id.
    if (decoded && decoded->is_string()) decoded = tryDecodeStoredJson(*textOf(*decoded));
    if (!decoded || !decoded->is_object()) return std::nullopt;
    const Json* id = member(*decoded, "id");
    return id ? uuidOrNone(*id) : std::nullopt;
}

// Lower-casing makes ids that differ only in letter case compare equal.
std::optional<QString> uuidOrNone(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = textFormOf(value).trimmed();
    if (text.isEmpty() || !isUuidText(text)) return std::nullopt;
    return text.toLower();
}

QStringList propositionIdsInDeltaJson(const std::optional<QString>& text) {
    QStringList ids;
    if (!text || text->trimmed().isEmpty()) return ids;
    const auto ops = deltaOpsOfJson(*text);
    if (!ops) return ids;
    for (const auto& op : *ops) {
        const Json* insert = member(op, "insert");
        if (!insert || insert->is_null() || insert->is_string()) continue;
        const auto payload = propositionPayloadOfEmbed(*insert);
        if (!payload) continue;
        if (const auto id = propositionIdOfEmbedValue(*payload)) ids.append(*id);
    }
    return ids;
}

// For the ops "ab", clue, "c", clue, the embeds sit at offsets 2 and 4. Offset 2 gives 0, offset 4
// gives 1, and offsets 0, 3 and 5 give -1.
int embedIndexInDocument(const Json& ops, qint64 offset) {
    if (offset < 0 || !ops.is_array()) return -1;
    qint64 at = 0;
    int count = 0;
    for (const auto& op : ops) {
        const Json* insert = member(op, "insert");
        // Such an op takes up no width, so later offsets do not shift.
        if (!insert || insert->is_null()) continue;
        const qint64 length = insert->is_string() ? platform::json::toQString(insert->get<std::string>()).size() : 1;
        const bool clue = !insert->is_string() && isClueEmbed(*insert);
        // Tested before the count goes up, which makes the result zero-based.
        if (offset >= at && offset < at + length) return clue ? count : -1;
        if (clue) ++count;
        at += length;
    }
    return -1;
}

bool isClueEmbed(const Json& embedValue) {
    const auto payload = propositionPayloadOfEmbed(embedValue);
    return payload && propositionIdOfEmbedValue(*payload);
}

// Tests for the key alone, so a null "proposition" counts here although propositionPayloadOfEmbed
// ignores it.
bool customPayloadHasProposition(const Json& embedValue) {
    const auto custom = customPayloadOf(embedValue);
    return custom && custom->contains("proposition");
}

bool customPayloadMixesProposition(const Json& embedValue) {
    const auto custom = customPayloadOf(embedValue);
    return custom && custom->contains("proposition") && custom->size() > 1;
}

Json removePropositionFromCustomEmbed(const Json& embedValue) {
    auto custom = customPayloadOf(embedValue);
    if (!custom) return embedValue;
    // Erasing an absent key changes nothing. If "proposition" was the only key, an empty payload
    // object remains, and members beside "custom" are not carried over.
    custom->erase("proposition");
    return Json{{"custom", encodeJsonText(*custom)}};
}

}  // namespace content::format
