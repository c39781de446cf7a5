/*
 * Digs a node id out of an embed's value through up to two layers of JSON text, then checks that
 * it is a UUID. Parse exceptions are caught here and become an empty result, so callers need only
 * test for a value.
 */
#include "spectrum_editor/session/helpers/reference_ids.h"

#include "platform/json/json_text.h"

#include <QRegularExpression>

namespace editor {

using platform::json::Json;

namespace {

std::optional<Json> decodeText(const std::string& text) {
    try {
        return platform::json::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<protocol::Uuid> parseUuidText(const QString& text) {
    // Built once on the first call and shared by later ones. The pattern fixes the dashed form
    // before the parser sees the text; a parser that still refuses it gives none.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    try {
        return protocol::Uuid::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> referencedNodeIdText(const Json& customValue) {
    // Declared outside the branch because custom may point into it until the function ends.
    std::optional<Json> decoded;
    const Json* custom = &customValue;
    if (customValue.is_string()) {
        decoded = decodeText(customValue.get_ref<const std::string&>());
        if (!decoded) return std::nullopt;
        custom = &*decoded;
    }
    if (!custom->is_object()) return std::nullopt;
    const auto nodes = custom->find("nodes");
    if (nodes == custom->end() || !nodes->is_string()) return std::nullopt;
    // The value of "nodes" is text that holds JSON, so it needs a decode of its own: {"nodes":
    // "{\"id\": \"x\"}"} gives x. The id is returned as found, without a UUID check.
    const auto payload = decodeText(nodes->get_ref<const std::string&>());
    if (!payload || !payload->is_object()) return std::nullopt;
    const auto id = payload->find("id");
    if (id == payload->end() || !id->is_string()) return std::nullopt;
    return platform::json::toQString(id->get_ref<const std::string&>());
}

std::optional<protocol::Uuid> embedReferencedId(const Json& customValue) {
    const auto text = referencedNodeIdText(customValue);
    return text ? parseUuidText(*text) : std::nullopt;
}

}  // namespace editor
