#include "solution_flow/model/delta_text_cache.h"

#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/delta_ops_view.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;

const DeltaTextCache::Summary& DeltaTextCache::summaryOf(const QString& text) {
    auto [at, inserted] = entries_.try_emplace(text.constData());
    if (!inserted) return at->second.summary;
    at->second.text = text;
    Summary& summary = at->second.summary;
    const DeltaOpsView view = deltaOpsViewOfText(text);
    if (!view.hasOps) return summary;
    summary.hasOps = true;
    summary.insertOpList = true;
    summary.blankOps = true;
    bool retainOrDelete = false;
    for (const auto& op : view.ops) {
        if (!op.object) {
            summary.insertOpList = false;
            summary.blankOps = false;
            continue;
        }
        retainOrDelete = retainOrDelete || op.retainOrDelete;
        switch (op.insert) {
        case DeltaOpView::Insert::absent: summary.insertOpList = false; break;
        case DeltaOpView::Insert::null: summary.opsShowText = true; break;
        case DeltaOpView::Insert::text:
            // Line breaks are blanks too: text that shows nothing is blank.
            if (op.blankText) break;
            summary.opsShowText = true;
            summary.blankOps = false;
            break;
        case DeltaOpView::Insert::embed: {
            // Every embed shows a marker.
            summary.opsShowText = true;
            summary.blankOps = false;
            std::optional<Uuid> id;
            if (op.directPayload) {
                id = idOfPayload(Json(*op.directPayload));
            } else if (const Json* direct = format::member(*op.embed, "proposition"); direct && direct->is_string()) {
                id = idOfPayload(*direct);
            } else if (const auto payload = format::propositionPayloadOfEmbed(*op.embed)) {
                id = idOfPayload(*payload);
            }
            if (id) summary.ids.push_back(*id);
            break;
        }
        }
    }
    // Delta::fromJson refuses an insert that also holds a retain or a
    // delete: such a list is no document.
    summary.document = summary.insertOpList && !retainOrDelete;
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
