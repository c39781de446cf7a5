#include "spectrum_editor/session/children/child_body_references.h"

namespace editor {

namespace {

using platform::json::Json;

// A map, or the map a non-empty JSON text holds; none for anything else.
std::optional<Json> mapOf(const Json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    try {
        auto parsed = platform::json::parse(std::string_view(text));
        if (parsed.is_object()) return parsed;
    } catch (...) {
        // Broken JSON is no reference.
    }
    return std::nullopt;
}

std::optional<QString> idOfNodes(const Json& holder) {
    const auto at = holder.find("nodes");
    if (at == holder.end()) return std::nullopt;
    const auto nodes = mapOf(*at);
    if (!nodes) return std::nullopt;
    const auto id = nodes->find("id");
    if (id == nodes->end() || !id->is_string()) return std::nullopt;
    const auto text = QString::fromStdString(id->get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<QString> parseNodePastePayload(const Json& insertValue) {
    if (!insertValue.is_object()) return std::nullopt;
    if (auto id = idOfNodes(insertValue)) return id;
    const auto custom = insertValue.find("custom");
    if (custom == insertValue.end()) return std::nullopt;
    const auto inner = mapOf(*custom);
    return inner ? idOfNodes(*inner) : std::nullopt;
}

std::map<QString, qint64> firstNodeReferenceOffsets(const platform::richtext::Delta& body) {
    std::map<QString, qint64> offsets;
    qint64 offset = 0;
    for (const auto& op : body.ops()) {
        if (op.isEmbed())
            if (const auto id = parseNodePastePayload(op.embed())) offsets.emplace(id->toLower(), offset);
        offset += op.length();
    }
    return offsets;
}

Json nodeReferenceEmbed(const QString& nodeId, const QString& title) {
    const Json payload = {{"id", nodeId.toStdString()}, {"title", title.toStdString()}};
    return Json{{"nodes", platform::json::encode(payload)}};
}

}  // namespace editor
