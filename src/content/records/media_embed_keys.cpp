/*
 * Collects the media keys that stored rich text mentions, for one text or for a whole solution
 * flow. A text is first read into its operation list; one pass then gathers custom embeds and
 * table pictures, and a second, used by the wider variant, gathers stored references. The flow
 * functions walk the flow's fields and apply the chosen single-text function to each. Results are
 * sets, so repeated keys collapse, and a blank or unreadable text yields an empty set.
 */
#include "content/records/media_embed_keys.h"

#include "content/format/delta_readers.h"
#include "content/format/media_references.h"
#include "content/format/table_embeds.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace content::records {

namespace {

using platform::json::Json;
using namespace protocol::models;

// The member names are the keys and the values are ignored. Names are trimmed, and blank ones are
// dropped.
void addKeysOfObject(const Json& object, QSet<QString>& keys) {
    for (const auto& [key, value] : object.items()) {
        const QString trimmed = platform::json::toQString(key).trimmed();
        if (!trimmed.isEmpty()) keys.insert(trimmed);
    }
}

using KeysOfText = QSet<QString> (*)(const QString&);

void addKeysOf(KeysOfText keysOf, const std::optional<QString>& delta, QSet<QString>& keys) {
    if (delta) keys.unite(keysOf(*delta));
}

// Stages nest, so this recurses depth first; a stage without child stages ends its branch.
void addStageKeys(KeysOfText keysOf, const std::vector<Ptr<SolutionEvidenceStage>>& stages, QSet<QString>& keys) {
    for (const auto& stage : stages) {
        for (const auto& evidence : stage->evidences()) addKeysOf(keysOf, evidence->premiseDelta(), keys);
        if (stage->childStages()) addStageKeys(keysOf, *stage->childStages(), keys);
    }
}

// The function passed in decides which keys count, so both flow variants share this walk and cover
// the same fields. A new rich field has to be added here to be seen by either.
QSet<QString> flowKeys(KeysOfText keysOf, const SolutionFlow& flow) {
    QSet<QString> keys;
    for (const auto& segment : flow.segments()) {
        addKeysOf(keysOf, segment->currentConditionsDelta(), keys);
        addKeysOf(keysOf, segment->derivationDelta(), keys);
        addKeysOf(keysOf, segment->outputDelta(), keys);
        addKeysOf(keysOf, segment->narrativeDelta(), keys);
        for (const auto& claim : segment->matchClaims()) addStageKeys(keysOf, claim->stages(), keys);
    }
    if (flow.propositionLedger())
        for (const auto& proposition : *flow.propositionLedger()) addKeysOf(keysOf, proposition->contentDelta(), keys);
    return keys;
}

// The operations of a stored text: a bare list or one wrapped in
// {"ops": …}, the form a field was stored in; nullopt when blank or unread.
std::optional<Json> opsOf(const QString& deltaText) {
    if (deltaText.trimmed().isEmpty()) return std::nullopt;
    try {
        return content::format::storedDeltaOpList(deltaText);
    } catch (...) {
        return std::nullopt;
    }
}

// The pointer refers into the given operation and is valid only while that operation lives
// unchanged. Plain text inserts give null.
const Json* insertObjectOf(const Json& op) {
    if (!op.is_object()) return nullptr;
    const auto insert = op.find("insert");
    return insert != op.end() && insert->is_object() ? &*insert : nullptr;
}

// Keys go straight into the caller's set, so those found before an exception are kept.
void addCustomKeys(const Json& ops, QSet<QString>& keys) {
    try {
        for (const auto& op : ops) {
            const Json* insert = insertObjectOf(op);
            if (!insert) continue;
            const auto custom = insert->find("custom");
            if (custom == insert->end()) continue;
            // A string may be a bare id or JSON text of an object, so both readings are recorded.
            // The string {"a1":"x"} adds the whole text and also a1; the extra entry is harmless
            // to lookups by id.
            if (custom->is_string()) {
                const QString text = platform::json::toQString(custom->get_ref<const std::string&>()).trimmed();
                if (text.isEmpty()) continue;
                keys.insert(text);
                // A bare id is usually not valid JSON. Without this inner handler the failure
                // would reach the outer one and skip the remaining operations and the tables.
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
        auto tables = ops;
        (void)content::format::rewriteTableEmbedRuns(tables, [&keys](const Json& run) -> std::optional<Json> {
            const auto type = run.find("type");
            const auto id = run.find("embedUuid");
            if (type != run.end() && *type == "image" && id != run.end() && id->is_string())
                keys.insert(platform::json::toQString(id->get_ref<const std::string&>()).trimmed());
            // The callback only collects ids and offers no replacement; the walk runs on a copy,
            // so the caller's operations stay as they were.
            return std::nullopt;
        });
    } catch (...) {
    }
}

void addReferenceKeys(const Json& ops, QSet<QString>& keys) {
    for (const auto& op : ops) {
        const Json* insert = insertObjectOf(op);
        if (!insert) continue;
        for (const char* kind : {"image", "video"}) {
            const auto source = insert->find(kind);
            if (source == insert->end() || !source->is_string()) continue;
            // A source that does not split as a cos URL, such as an ordinary web address, adds no
            // key.
            if (const auto cos =
                    content::format::splitCosUrl(platform::json::toQString(source->get_ref<const std::string&>())))
                keys.insert(cos->key);
        }
    }
}

}  // namespace

QSet<QString> customEmbedKeysOf(const QString& deltaText) {
    QSet<QString> keys;
    if (const auto ops = opsOf(deltaText)) addCustomKeys(*ops, keys);
    return keys;
}

QSet<QString> mediaKeysOf(const QString& deltaText) {
    QSet<QString> keys;
    if (const auto ops = opsOf(deltaText)) {
        // Both passes are needed: a placeholder is a custom embed, while a stored picture or video
        // is a reference.
        addCustomKeys(*ops, keys);
        addReferenceKeys(*ops, keys);
    }
    return keys;
}

QSet<QString> customEmbedKeysOfFlow(const SolutionFlow& flow) { return flowKeys(&customEmbedKeysOf, flow); }

QSet<QString> mediaKeysOfFlow(const SolutionFlow& flow) { return flowKeys(&mediaKeysOf, flow); }

}  // namespace content::records
