#include "solution_flow/model/delta_text_cache.h"

#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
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

std::vector<Uuid> DeltaTextCache::propositionIds(const std::optional<QString>& text) {
    std::vector<Uuid> ids;
    if (!text || text->trimmed().isEmpty()) return ids;
    const auto& value = decoded(*text);
    if (!value) return ids;
    const auto ops = storedDeltaOpsOfJson(*value);
    if (!ops) return ids;
    for (const auto& op : ops->ops) {
        const Json* insert = format::member(op, "insert");
        if (!insert || insert->is_null() || insert->is_string()) continue;
        const auto payload = format::propositionPayloadOfEmbed(*insert);
        if (!payload) continue;
        const auto idText = format::propositionIdOfEmbedValue(*payload);
        if (!idText) continue;
        if (const auto id = parseUuidOrNone(*idText)) ids.push_back(*id);
    }
    return ids;
}

QString DeltaTextCache::plainText(const std::optional<QString>& text) {
    if (!text) return {};
    if (text->trimmed().isEmpty()) return *text;
    const auto& value = decoded(*text);
    const auto ops = value ? storedDeltaOpsOfJson(*value) : std::nullopt;
    if (!ops || !format::isInsertOpList(ops->ops)) return *text;
    QString out;
    for (const auto& op : ops->ops) {
        const Json& insert = op["insert"];
        if (const auto piece = format::textOf(insert))
            out += *piece;
        else if (const auto math = format::mathEmbedDataOfEmbedValue(insert))
            out += format::mathPlainTextMarker(math->latex);
        else
            out += QStringLiteral("[embed]");
    }
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1) == QLatin1Char('\n')) --end;
    out.truncate(end);
    return out;
}

bool DeltaTextCache::isBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return true;
    const auto& value = decoded(*text);
    const auto ops = value ? storedDeltaOpsOfJson(*value) : std::nullopt;
    return ops && isBlankDeltaOps(ops->ops);
}

}  // namespace solution_flow::model
