#include "spectrum_editor/session/children/child_body_references.h"

#include "platform/json/json_scanner.h"

#include <string_view>
#include <unordered_set>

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

std::optional<QString> nonEmpty(QString text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The "id" of the map a JSON text holds, read where it stands: a section's
// body holds hundreds of references, and building each map to read one
// member would cost more than the walk of the body itself. The text is
// checked whole, as a parse checks it, and a key given twice counts by its
// last value, as in a parsed map.
std::optional<QString> idOfMapText(std::string_view text) {
    using Kind = platform::json::JsonScanner::Kind;
    if (text.empty()) return std::nullopt;
    try {
        platform::json::JsonScanner in(text);
        if (in.peek() != Kind::Object) return std::nullopt;
        std::optional<QString> id;
        if (in.beginObject()) do {
                if (in.key() != "id") {
                    in.skipValue();
                } else if (in.peek() == Kind::String) {
                    id = QString::fromUtf8(in.stringView());
                } else {
                    id.reset();
                    in.skipValue();
                }
            } while (in.nextMember());
        in.finish();
        return id ? nonEmpty(std::move(*id)) : std::nullopt;
    } catch (...) {
        // Broken JSON is no reference.
    }
    return std::nullopt;
}

std::optional<QString> idOfNodes(const Json& holder) {
    const auto at = holder.find("nodes");
    if (at == holder.end()) return std::nullopt;
    if (at->is_string()) return idOfMapText(at->get_ref<const std::string&>());
    if (!at->is_object()) return std::nullopt;
    const auto id = at->find("id");
    if (id == at->end() || !id->is_string()) return std::nullopt;
    return nonEmpty(QString::fromStdString(id->get_ref<const std::string&>()));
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
    // A node referenced again repeats the text of a reference already read,
    // whose first offset is taken: that text is not read twice.
    std::unordered_set<std::string_view> referenceTexts;
    qint64 offset = 0;
    for (const auto& op : body.ops()) {
        const qint64 at = offset;
        offset += op.length();
        if (!op.isEmbed()) continue;
        const Json& embed = op.embed();
        const auto nodes = embed.is_object() ? embed.find("nodes") : embed.end();
        if (nodes != embed.end() && nodes->is_string()) {
            const auto [read, first] = referenceTexts.insert(nodes->get_ref<const std::string&>());
            if (!first) continue;
            if (const auto id = idOfMapText(*read)) {
                offsets.emplace(id->toLower(), at);
                continue;
            }
            // No reference by its text: what else the embed holds decides.
            referenceTexts.erase(read);
        }
        if (const auto id = parseNodePastePayload(embed)) offsets.emplace(id->toLower(), at);
    }
    return offsets;
}

Json nodeReferenceEmbed(const QString& nodeId, const QString& title) {
    const Json payload = {{"id", nodeId.toStdString()}, {"title", title.toStdString()}};
    return Json{{"nodes", platform::json::encode(payload)}};
}

}  // namespace editor
