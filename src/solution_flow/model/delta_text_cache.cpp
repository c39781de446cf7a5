#include "solution_flow/model/delta_text_cache.h"

#include "content/format/delta_readers.h"
#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;

const std::optional<Json>& DeltaTextCache::decoded(const QString& text) {
    static const std::optional<Json> none;
    if (text.isEmpty()) return none;
    auto [at, inserted] = entries_.try_emplace(text.constData());
    if (inserted) {
        at->second.text = text;
        at->second.decoded = format::tryDecodeStoredJson(text);
    }
    return at->second.decoded;
}

const Json* DeltaTextCache::opsOf(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return nullptr;
    const auto& value = decoded(*text);
    if (!value) return nullptr;
    if (value->is_array()) return &*value;
    if (value->is_object())
        if (const auto ops = value->find("ops"); ops != value->end() && ops->is_array()) return &*ops;
    return nullptr;
}

std::optional<Uuid> DeltaTextCache::idOfPayload(const Json& payload) {
    const auto read = [&] { return parseUuidOrNone(format::propositionIdOfEmbedValue(payload).value_or(QString())); };
    if (!payload.is_string()) return read();
    const auto [at, added] = payloadIds_.try_emplace(payload.get<std::string>());
    if (added) at->second = read();
    return at->second;
}

std::vector<Uuid> DeltaTextCache::propositionIds(const std::optional<QString>& text) {
    std::vector<Uuid> ids;
    if (!text || !mayHoldJsonKey(*text, QLatin1String("proposition"))) return ids;
    const Json* ops = opsOf(text);
    if (!ops) return ids;
    for (const auto& op : *ops) {
        const Json* insert = format::member(op, "insert");
        if (!insert || insert->is_null() || insert->is_string()) continue;
        // The stored form holds its payload text directly: read it in place.
        const Json* direct = format::member(*insert, "proposition");
        std::optional<Uuid> id;
        if (direct && direct->is_string()) {
            id = idOfPayload(*direct);
        } else if (const auto payload = format::propositionPayloadOfEmbed(*insert)) {
            id = idOfPayload(*payload);
        }
        if (id) ids.push_back(*id);
    }
    return ids;
}

bool DeltaTextCache::hasPlainText(const std::optional<QString>& text) {
    if (!text) return false;
    const Json* ops = opsOf(text);
    if (!ops || !format::isInsertOpList(*ops)) return !text->trimmed().isEmpty();
    // Every embed shows a marker ("[embed]", a formula's); text shows when
    // it holds more than blanks and line breaks.
    for (const auto& op : *ops) {
        const Json& insert = op["insert"];
        if (!insert.is_string()) return true;
        if (!format::textOf(insert)->trimmed().isEmpty()) return true;
    }
    return false;
}

bool DeltaTextCache::showsText(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return false;
    const Json* ops = opsOf(text);
    // Legacy plain text takes the one reader that turns it into a document.
    if (!ops || !format::isInsertOpList(*ops)) return nonBlankCanonicalDeltaJson(text).has_value();
    // An insert op list reads as a document unless an op also holds a
    // retain or a delete (Delta::fromJson refuses that); checked here without
    // building the document.
    for (const auto& op : *ops)
        if (op.contains("retain") || op.contains("delete")) return false;
    return hasPlainText(text);
}

bool DeltaTextCache::isBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return true;
    const Json* ops = opsOf(text);
    return ops && isBlankDeltaOps(*ops);
}

}  // namespace solution_flow::model
