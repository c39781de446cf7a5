/*
 * Judges whether a stored text would show anything, and reduces a final answer to text, formulas
 * and simple emphasis. The normaliser decodes the text, unwraps its op list, passes each op
 * through the op sanitiser and closes the list with a line break; a failure on the way ends in the
 * one-line-break document. The visibility test walks the decoded ops itself and sanitises nothing,
 * so the two can disagree: an embed without a formula is renderable, yet the normaliser drops it.
 */
#include "content/format/readonly_delta.h"

#include "content/format/canonical_delta.h"
#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"
#include "platform/richtext/delta_format_error.h"

namespace content::format {

namespace {

// Not blank once every line break is removed and the rest trimmed.
bool isVisibleText(const QString& text) {
    QString rest = text;
    rest.remove(QLatin1Char('\n'));
    return !rest.trimmed().isEmpty();
}

Json lineBreakOp() { return Json{{"insert", "\n"}}; }

Json fallbackOps() { return Json::array({lineBreakOp()}); }

}  // namespace

Json unwrapDeltaOps(const Json& decoded) {
    if (decoded.is_array()) return decoded;
    if (decoded.is_object()) {
        const auto ops = decoded.find("ops");
        if (ops != decoded.end() && ops->is_array()) return *ops;
    }
    throw platform::richtext::DeltaFormatError(QStringLiteral("Unsupported delta json"));
}

bool hasRenderableDeltaContent(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("[]")) return false;
    const auto decoded = tryDecodeStoredJson(trimmed);
    if (!decoded) return false;
    // Stays empty for a scalar or for an object without a list under "ops", so the loop finds
    // nothing and the answer is false where unwrapDeltaOps would throw.
    Json ops = Json::array();
    if (decoded->is_array()) {
        ops = *decoded;
    } else if (decoded->is_object()) {
        const auto inner = decoded->find("ops");
        if (inner != decoded->end() && inner->is_array()) ops = *inner;
    }
    for (const auto& op : ops) {
        if (!op.is_object()) continue;
        const auto insert = op.find("insert");
        if (insert == op.end()) continue;
        // An embed counts whatever it holds, even an empty object; its payload is not looked at.
        if (insert->is_object()) return true;
        if (insert->is_string() && isVisibleText(platform::json::toQString(insert->get_ref<const std::string&>()))) return true;
    }
    return false;
}

Json sanitizeInlineAttributes(const Json& attributes) {
    Json kept = Json::object();
    if (!attributes.is_object()) return kept;
    for (const auto& [key, value] : attributes.items()) {
        if ((key == "bold" || key == "italic" || key == "underline" || key == "strike") && value.is_boolean() &&
            value.get<bool>())
            kept[key] = true;
    }
    return kept;
}

std::optional<Json> sanitizeAnswerOp(const Json& op) {
    if (!op.is_object()) return std::nullopt;
    const auto insert = op.find("insert");
    if (insert == op.end()) return std::nullopt;
    Json kept;
    if (insert->is_string()) {
        if (insert->get_ref<const std::string&>().empty()) return std::nullopt;
        kept = Json{{"insert", *insert}};
    } else if (insert->is_object() && mathPayloadOfEmbedValue(*insert)) {
        kept = Json{{"insert", *insert}};
    } else {
        return std::nullopt;
    }
    const auto attributes = op.find("attributes");
    if (attributes != op.end()) {
        Json filtered = sanitizeInlineAttributes(*attributes);
        // The key is added only when something survives: {"insert": "a", "attributes": {"bold":
        // false}} comes out as {"insert": "a"}.
        if (!filtered.empty()) kept["attributes"] = std::move(filtered);
    }
    return kept;
}

Json normalizeReadonlyDeltaOps(const std::optional<QString>& text) {
    if (!text || text->isEmpty() || *text == emptyDeltaJson()) return fallbackOps();
    Json ops;
    try {
        ops = unwrapDeltaOps(decodeStoredJson(*text));
    } catch (...) {
        return fallbackOps();
    }
    Json kept = Json::array();
    for (const auto& op : ops) {
        // A null anywhere is a broken text, not an op to skip.
        if (op.is_null()) return fallbackOps();
        if (auto sanitized = sanitizeAnswerOp(op)) kept.push_back(std::move(*sanitized));
    }
    if (kept.empty()) return fallbackOps();
    // Refers into `kept`, so it has to be read before the push_back, which may move the elements.
    // A closing formula is no string and gets a line break too.
    const Json& last = kept.back()["insert"];
    if (!(last.is_string() && last.get_ref<const std::string&>().ends_with('\n'))) kept.push_back(lineBreakOp());
    return kept;
}

}  // namespace content::format
