#include "node_editor/actions/editor_media_state.h"

#include "content/format/delta_readers.h"
#include "content/format/table_embeds.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace node_editor::actions {

namespace {

using platform::json::Json;
using namespace protocol::models;

void addKeysOfObject(const Json& object, QSet<QString>& keys) {
    for (const auto& [key, value] : object.items()) {
        const QString trimmed = platform::json::toQString(key).trimmed();
        if (!trimmed.isEmpty()) keys.insert(trimmed);
    }
}

void addKeysOf(const std::optional<QString>& delta, QSet<QString>& keys) {
    if (delta) keys.unite(customEmbedKeysOf(*delta));
}

void addStageKeys(const std::vector<Ptr<SolutionEvidenceStage>>& stages, QSet<QString>& keys) {
    for (const auto& stage : stages) {
        for (const auto& evidence : stage->evidences()) addKeysOf(evidence->premiseDelta(), keys);
        if (stage->childStages()) addStageKeys(*stage->childStages(), keys);
    }
}

}  // namespace

QSet<QString> customEmbedKeysOf(const QString& deltaText) {
    QSet<QString> keys;
    if (deltaText.trimmed().isEmpty()) return keys;
    try {
        // A field keeps the form it was stored in: a bare list of operations
        // or one wrapped in {"ops": …}; the media of either are referred to.
        const auto ops = content::format::storedDeltaOpList(deltaText);
        if (!ops) return keys;
        for (const auto& op : *ops) {
            if (!op.is_object()) continue;
            const auto insert = op.find("insert");
            if (insert == op.end() || !insert->is_object()) continue;
            const auto custom = insert->find("custom");
            if (custom == insert->end()) continue;
            if (custom->is_string()) {
                const QString text = platform::json::toQString(custom->get_ref<const std::string&>()).trimmed();
                if (text.isEmpty()) continue;
                keys.insert(text);
                try {
                    const auto parsed = platform::json::parse(text.toUtf8());
                    if (parsed.is_object()) addKeysOfObject(parsed, keys);
                } catch (...) {
                }
            } else if (custom->is_object()) {
                addKeysOfObject(*custom, keys);
            }
        }
        // A picture inside a table (an imported document's) is a run of the
        // table, under its own id.
        auto tables = *ops;
        (void)content::format::rewriteTableEmbedRuns(tables, [&keys](const Json& run) -> std::optional<Json> {
            const auto type = run.find("type");
            const auto id = run.find("embedUuid");
            if (type != run.end() && *type == "image" && id != run.end() && id->is_string())
                keys.insert(platform::json::toQString(id->get_ref<const std::string&>()).trimmed());
            return std::nullopt;
        });
    } catch (...) {
    }
    return keys;
}

void EditorMediaState::add(content::media::PendingMediaUpload upload, Ptr<CosIndex> entry) {
    uploads_.push_back(std::move(upload));
    indexEntries_.push_back(std::move(entry));
}

ReferencedMedia EditorMediaState::referencedBy(const SolutionFlow& flow) const {
    // Nothing inserted, nothing to find: a persist of a large flow skips
    // reading every delta of it.
    if (uploads_.empty() && indexEntries_.empty()) return {};
    QSet<QString> keys;
    for (const auto& segment : flow.segments()) {
        addKeysOf(segment->currentConditionsDelta(), keys);
        addKeysOf(segment->derivationDelta(), keys);
        addKeysOf(segment->outputDelta(), keys);
        addKeysOf(segment->narrativeDelta(), keys);
        for (const auto& claim : segment->matchClaims()) addStageKeys(claim->stages(), keys);
    }
    if (flow.propositionLedger())
        for (const auto& proposition : *flow.propositionLedger()) addKeysOf(proposition->contentDelta(), keys);
    ReferencedMedia referenced;
    QSet<QString> ids;
    for (const auto& upload : uploads_) {
        if (!keys.contains(upload.embedUuid) || handedOn_.contains(upload.embedUuid)) continue;
        referenced.uploads.push_back(upload);
        ids.insert(upload.embedUuid);
    }
    for (const auto& entry : indexEntries_)
        if (ids.contains(entry->stringUuidKey())) referenced.indexEntries.push_back(entry);
    return referenced;
}

void EditorMediaState::markHandedOn(const QStringList& embedIds) {
    for (const auto& id : embedIds)
        if (const QString trimmed = id.trimmed(); !trimmed.isEmpty()) handedOn_.insert(trimmed);
}

void EditorMediaState::removeEmbed(const QString& embedUuid) {
    std::erase_if(uploads_, [&](const auto& upload) { return upload.embedUuid == embedUuid; });
    std::erase_if(indexEntries_, [&](const auto& entry) { return entry->stringUuidKey() == embedUuid; });
}

void EditorMediaState::clearInserted() {
    uploads_.clear();
    indexEntries_.clear();
}

void EditorMediaState::clearAll() {
    clearInserted();
    handedOn_.clear();
}

void addMediaBatch(const std::function<void(const CosIndexList&)>& onMediaIndex, const ReferencedMedia& batch,
                   const std::function<void(const content::media::PendingMediaUpload&)>& addUpload) {
    for (const auto& upload : batch.uploads) addUpload(upload);
    if (!batch.indexEntries.empty()) onMediaIndex(batch.indexEntries);
}

}  // namespace node_editor::actions
