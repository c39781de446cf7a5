/*
 * Turns stored rich text, whether a JSON op list or plain text, into one canonical list of insert
 * ops and its JSON text. A field goes through canonicalDeltaOfField to canonicalDeltaOfOps;
 * normalizeDeltaOps then cleans each op with normalizeDeltaOp, joins neighbouring text and makes
 * sure the list ends in a newline. Text and math embeds survive, with the four basic inline
 * attributes at most. A document that cannot be built becomes the empty one, a single newline.
 */
#include "content/format/canonical_delta.h"

#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
#include "content/format/math_template_id.h"
#include "content/format/snapshot_delta_normalizer.h"
#include "platform/json/json_text.h"
#include "platform/richtext/attribute_map.h"

namespace content::format {

namespace {

const char* const kBasicInlineAttributeKeys[] = {"bold", "italic", "underline", "strike"};

bool isBasicInlineKey(const std::string& key) {
    for (const char* basic : kBasicInlineAttributeKeys)
        if (key == basic) return true;
    return false;
}

const Json& attributesOf(const Json& op) {
    static const Json none = Json::object();
    const Json* attributes = member(op, "attributes");
    return attributes && attributes->is_object() ? *attributes : none;
}

bool isTextInsert(const Json& op) {
    const Json* insert = member(op, "insert");
    return insert && insert->is_string();
}

// Appends `op`, joining it to a last text insert with equal attributes.
void appendMergingText(Json& list, Json op) {
    if (!list.empty()) {
        Json& last = list.back();
        // Attributes are cut down before this comparison, so a text "a" whose only attribute was a
        // colour joins a plain "b" into the single op "ab".
        if (isTextInsert(last) && isTextInsert(op) && attributeMapsEqual(attributesOf(last), attributesOf(op))) {
            last["insert"].get_ref<std::string&>() += op["insert"].get_ref<const std::string&>();
            return;
        }
    }
    list.push_back(std::move(op));
}

// Plain "Hi" grows to "Hi\n", while bold "Hi" or an embed is followed by a separate "\n" op, since
// the newline carries no attributes. An empty list becomes the empty document.
void ensureTrailingNewline(Json& list) {
    if (!list.empty() && isTextInsert(list.back())) {
        const auto& text = list.back()["insert"].get_ref<const std::string&>();
        if (!text.empty() && text.back() == '\n') return;
    }
    appendMergingText(list, Json{{"insert", "\n"}});
}

Json opWithAttributes(Json insert, const Json& op) {
    Json result = Json::object();
    result["insert"] = std::move(insert);
    Json kept = keepBasicInlineAttributes(member(op, "attributes") ? *member(op, "attributes") : Json());
    // The key is left out when nothing is kept, so unformatted text has a single form.
    if (!kept.empty()) result["attributes"] = std::move(kept);
    return result;
}

// One document in two forms: text must be the encoding of list, because canonicalizeDeltaField
// passes both on as the same content.
struct CanonicalDelta {
    Json list;
    QString text;
};

CanonicalDelta emptyCanonicalDelta() {
    Json list = Json::array();
    list.push_back(Json{{"insert", "\n"}});
    return {std::move(list), emptyDeltaJson()};
}

// normalizeDeltaOps already drops single ops that fail, so the catch here is left with failures of
// the whole, such as in encoding.
CanonicalDelta canonicalDeltaOfOps(const Json& ops, MissingTemplateId missing) {
    try {
        Json list = normalizeDeltaOps(ops, missing);
        QString text = encodeJsonText(list);
        return {std::move(list), std::move(text)};
    } catch (const platform::Failure&) {
        return emptyCanonicalDelta();
    }
}

CanonicalDelta canonicalDeltaOfField(const std::optional<QString>& text, MissingTemplateId missing) {
    if (!text || text->isEmpty()) return emptyCanonicalDelta();
    // A field stored as {"ops": [...]} is a document too, not plain text
    // holding its own JSON; the canonical form is always the bare list.
    if (const auto ops = storedDeltaOpList(*text)) return canonicalDeltaOfOps(*ops, missing);
    Json plain = Json::array();
    plain.push_back(Json{{"insert", platform::json::toStdString(*text)}});
    return canonicalDeltaOfOps(plain, missing);
}

}  // namespace

QString emptyDeltaJson() { return QStringLiteral("[{\"insert\":\"\\n\"}]"); }

QString canonicalDeltaJson(const std::optional<QString>& text, MissingTemplateId missing) {
    return canonicalDeltaOfField(text, missing).text;
}

QString canonicalizeDeltaField(const std::optional<QString>& text) {
    // The canonical list is normalised as built, not written and read again.
    const CanonicalDelta canonical = canonicalDeltaOfField(text, MissingTemplateId::keepNull);
    return SnapshotDeltaNormalizer::normalizeDecodedDeltaJsonField(canonical.text, canonical.list);
}

QString canonicalDeltaJsonOfOps(const Json& ops, MissingTemplateId missing) {
    return canonicalDeltaOfOps(ops, missing).text;
}

Json normalizeDeltaOps(const Json& ops, MissingTemplateId missing) {
    Json list = Json::array();
    // Input that is not an array ends up like an empty one, as [{"insert":"\n"}].
    if (ops.is_array()) {
        for (const auto& op : ops) {
            if (!op.is_object() || !op.contains("insert")) continue;
            std::optional<Json> canonical;
            try {
                canonical = normalizeDeltaOp(op, missing);
            } catch (const platform::Failure&) {
                continue;  // an op that cannot be built is dropped
            }
            if (canonical) appendMergingText(list, std::move(*canonical));
        }
    }
    ensureTrailingNewline(list);
    return list;
}

// None means the op has no place in the canonical list: an empty text, or an embed that is not
// math. A platform::Failure passes through to the caller; normalizeDeltaOps and normalizeOpOrNone
// both catch it.
std::optional<Json> normalizeDeltaOp(const Json& op, MissingTemplateId missing) {
    const Json* insert = member(op, "insert");
    if (!insert) return std::nullopt;
    if (insert->is_string()) {
        if (insert->get_ref<const std::string&>().empty()) return std::nullopt;
        return opWithAttributes(*insert, op);
    }
    const auto math = mathEmbedDataOfEmbedValue(*insert);
    if (!math) return std::nullopt;
    std::optional<QString> templateId = math->templateId;
    // An id already present is kept, whatever the mode.
    if (!templateId && missing == MissingTemplateId::drawNew) templateId = newMathTemplateId();
    return opWithAttributes(buildMathCustomEmbedValue(math->latex, math->fontSize, math->visual, templateId), op);
}

std::optional<Json> normalizeOpOrNone(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    try {
        return normalizeDeltaOp(value);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

Json keepBasicInlineAttributes(const Json& attributes) {
    Json kept = Json::object();
    if (!attributes.is_object()) return kept;
    // Only a boolean true counts: {"bold":true,"italic":false,"color":"red"} keeps just
    // {"bold":true}, so an explicit false ends up the same as an absent key.
    for (const auto& [key, value] : attributes.items())
        if (isBasicInlineKey(key) && value.is_boolean() && value.get<bool>()) kept[key] = true;
    return kept;
}

bool attributeMapsEqual(const Json& a, const Json& b) { return platform::richtext::attributes::equal(a, b); }

}  // namespace content::format
