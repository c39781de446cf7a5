#include "solution_flow/model/delta_text_cache.h"

#include "content/format/delta_readers.h"
#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;

const DeltaTextCache::Summary& DeltaTextCache::summaryOf(const QString& text) {
    auto [at, inserted] = entries_.try_emplace(text.constData());
    if (!inserted) return at->second.summary;
    at->second.text = text;
    Summary& summary = at->second.summary;
    const auto decoded = format::tryDecodeStoredJson(text);
    const Json* ops = nullptr;
    if (decoded && decoded->is_array()) {
        ops = &*decoded;
    } else if (decoded && decoded->is_object()) {
        if (const auto inner = decoded->find("ops"); inner != decoded->end() && inner->is_array()) ops = &*inner;
    }
    if (!ops) return summary;
    summary.hasOps = true;
    summary.insertOpList = format::isInsertOpList(*ops);
    summary.blankOps = isBlankDeltaOps(*ops);
    summary.document = summary.insertOpList;
    for (const auto& op : *ops) {
        const Json* insert = format::member(op, "insert");
        // Delta::fromJson refuses an insert that also holds a retain or a
        // delete: such a list is no document.
        if (op.is_object() && (op.contains("retain") || op.contains("delete"))) summary.document = false;
        if (!insert) continue;
        if (!insert->is_string())
            summary.opsShowText = true;  // every embed shows a marker
        else if (!format::textOf(*insert)->trimmed().isEmpty())
            summary.opsShowText = true;
        if (insert->is_null() || insert->is_string()) continue;
        // The stored form holds its payload text directly: read it in place.
        const Json* direct = format::member(*insert, "proposition");
        std::optional<Uuid> id;
        if (direct && direct->is_string())
            id = idOfPayload(*direct);
        else if (const auto payload = format::propositionPayloadOfEmbed(*insert))
            id = idOfPayload(*payload);
        if (id) summary.ids.push_back(*id);
    }
    return summary;
}

std::optional<Uuid> DeltaTextCache::idOfPayload(const Json& payload) {
    const auto read = [&] { return parseUuidOrNone(format::propositionIdOfEmbedValue(payload).value_or(QString())); };
    if (!payload.is_string()) return read();
    const auto [at, added] = payloadIds_.try_emplace(payload.get<std::string>());
    if (added) at->second = read();
    return at->second;
}

std::vector<Uuid> DeltaTextCache::propositionIds(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty() || !mayHoldJsonKey(*text, QLatin1String("proposition"))) return {};
    return summaryOf(*text).ids;
}

bool DeltaTextCache::hasPlainText(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return false;
    const Summary& summary = summaryOf(*text);
    if (!summary.hasOps || !summary.insertOpList) return true;  // its own plain text
    return summary.opsShowText;
}

bool DeltaTextCache::isBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return true;
    const Summary& summary = summaryOf(*text);
    return summary.hasOps && summary.blankOps;
}

bool DeltaTextCache::showsText(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return false;
    const Summary& summary = summaryOf(*text);
    // Legacy plain text takes the one reader that turns it into a document.
    if (!summary.hasOps || !summary.insertOpList) return nonBlankCanonicalDeltaJson(text).has_value();
    return summary.document && summary.opsShowText;
}

}  // namespace solution_flow::model
