/*
 * Takes complete scope references out of embed ops and rewrites a stored text only when that
 * removed something. The text function decodes, splits off the op list, strips it and encodes
 * again; a stage without a result hands back the caller's own text, so the spacing and key order
 * of unaffected texts survive.
 */
#include "content/format/scope_references.h"

#include "content/format/delta_readers.h"
#include "platform/json/json_text.h"

namespace content::format {

namespace {

const char* const kScopeReferenceEmbedKeys[] = {"problem_path", "solution_flow"};

// Removes the keys that hold a complete scope reference; true when any did.
bool removeScopeKeys(Json& map) {
    bool removed = false;
    for (const char* key : kScopeReferenceEmbedKeys) {
        const auto it = map.find(key);
        if (it != map.end() && hasScopeReference(*it)) {
            map.erase(it);
            removed = true;
        }
    }
    return removed;
}

}  // namespace

bool hasScopeReference(const Json& value) {
    if (value.is_null()) return false;
    const Json map = decodeJsonObjectOrEmpty(value);
    for (const char* key : {"scopeKind", "scopeRefId"}) {
        const Json* entry = member(map, key);
        if (!entry || entry->is_null() || textFormOf(*entry).trimmed().isEmpty()) return false;
    }
    return true;
}

std::optional<Json> stripScopeReferenceEmbeds(const Json& ops) {
    if (!ops.is_array()) return std::nullopt;
    bool changed = false;
    Json result = Json::array();
    for (const auto& op : ops) {
        const Json* insertValue = member(op, "insert");
        if (!insertValue || !insertValue->is_object()) {
            result.push_back(op);
            continue;
        }
        Json insert = *insertValue;
        bool removed = removeScopeKeys(insert);
        if (const auto custom = insert.find("custom"); custom != insert.end()) {
            // The payload is a decoded copy: removing keys from it changes nothing in the embed
            // until it is written back, always as JSON text.
            if (auto payload = decodeJsonMapLoose(*custom); payload && removeScopeKeys(*payload)) {
                if (payload->empty()) {
                    insert.erase("custom");
                    removed = true;
                } else {
                    try {
                        insert["custom"] = encodeJsonText(*payload);
                        // Set only after the encoding succeeded. If that throws, the embed keeps
                        // its old payload, and `removed` still tells whether a direct key went.
                        removed = true;
                    } catch (const platform::Failure&) {
                        // A payload holding 1e400 cannot be written again: keep it.
                    }
                }
            }
        }
        if (!removed) {
            result.push_back(op);
            continue;
        }
        changed = true;
        // An insert of only a complete "problem_path" is now {} and its op goes. With another
        // entry beside it the op stays, and copying `op` keeps its attributes.
        if (insert.empty()) continue;
        Json kept = op;
        kept["insert"] = std::move(insert);
        result.push_back(std::move(kept));
    }
    if (!changed) return std::nullopt;
    return result;
}

QString normalizeDeltaJsonText(const std::optional<QString>& text) {
    if (!text) return QString();
    if (text->trimmed().isEmpty()) return *text;
    try {
        const auto value = tryDecodeStoredJson(*text);
        if (!value) return *text;
        const auto payload = splitDeltaPayload(*value);
        if (!payload) return *text;
        const auto stripped = stripScopeReferenceEmbeds(payload->ops);
        if (!stripped) return *text;
        // A bare list is written as a list. For an object only "ops" is replaced, so its other
        // keys stay.
        if (!payload->wasOpsObject) return encodeJsonText(*stripped);
        Json object = *value;
        object["ops"] = *stripped;
        return encodeJsonText(object);
    } catch (const platform::Failure&) {
        return *text;
    }
}

}  // namespace content::format
