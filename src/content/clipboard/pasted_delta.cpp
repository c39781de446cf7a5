/*
 * Prepares Deltas for a paste and puts them in place of the selection. The transforms take a const
 * Delta and return a new one, or the input itself when they have nothing to do, so they can be
 * chained in the order a hook needs. Rebuilt Deltas are pushed op by op, which lets neighbouring
 * texts join once what kept them apart is gone. The two inserting functions are the ones that
 * touch a controller, and they refuse empty content before they do.
 */
#include "content/clipboard/pasted_delta.h"

#include "content/clipboard/pasted_images.h"
#include "content/format/math_embed_data.h"
#include "content/format/math_placeholders.h"
#include "content/format/math_template_id.h"
#include "content/format/table_run_attributes.h"
#include "platform/json/json_text.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::clipboard {

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Op;

// A visual whose first element is a template or grid carries the formula's
// id there too.
std::optional<Json> visualWithId(const std::optional<Json>& visual, const QString& id) {
    // A visual that is missing, isn't an object, has no elements or starts with another type comes
    // back as it is; such a first element gets no id.
    if (!visual || !visual->is_object()) return visual;
    const auto elements = visual->find("elements");
    if (elements == visual->end() || !elements->is_array() || elements->empty()) return visual;
    const Json& first = elements->front();
    if (!first.is_object()) return visual;
    const auto type = first.find("type");
    if (type == first.end() || !type->is_string() || (*type != "template" && *type != "grid")) return visual;
    Json copy = *visual;
    copy["elements"][0]["id"] = id.toStdString();
    return copy;
}

// Rebuilds a Delta from ops; the ops joined where they may be.
Delta deltaOf(std::vector<Op> ops) {
    Delta delta;
    for (auto& op : ops) delta.push(std::move(op));
    return delta;
}

}  // namespace

qint64 insertedLengthOf(const Delta& delta) {
    qint64 length = 0;
    // Only inserts count, so a Delta made of retains and deletes has length 0.
    for (const auto& op : delta.ops())
        if (op.isInsert()) length += op.length();
    return length;
}

Delta embedValuesToMaps(const Delta& delta) {
    const bool clean = std::all_of(delta.ops().begin(), delta.ops().end(),
                                   [](const Op& op) { return op.isInsert() && op.length() > 0; });
    if (clean) return delta;
    std::vector<Op> kept;
    for (const auto& op : delta.ops())
        if (op.isInsert() && op.length() > 0) kept.push_back(op);
    return deltaOf(std::move(kept));
}

bool insertDeltaAtSelection(platform::richtext::RichTextController& controller, const Delta& delta) {
    // This check protects the selected text: without it, content that the filters emptied would
    // replace the selection with nothing.
    if (insertedLengthOf(delta) < 1) return false;
    return platform::richtext::replaceSelection(controller, embedValuesToMaps(delta));
}

bool pasteImagesAtSelection(platform::richtext::RichTextController& controller, const QStringList& sources,
                            const PasteEmbedPolicy& policy) {
    if (sources.isEmpty() || !policy.allows(QStringLiteral("image"))) return false;
    Delta images;
    for (const QString& source : sources) {
        images.insertEmbed(Json{{"image", source.toStdString()}});
        // Each source adds an embed of length 1 and a line break of length 1, so three sources
        // insert 6 units.
        images.insert(QStringLiteral("\n"));
    }
    return platform::richtext::replaceSelection(controller, images);
}

Delta prepareInternalDeltaForPaste(const Delta& delta) {
    bool rewrote = false;
    std::vector<Op> ops;
    ops.reserve(delta.ops().size());
    for (const auto& op : delta.ops()) {
        // Leaving out an empty text isn't counted as a rewrite, so without any formula the input
        // is returned with such texts still in it.
        if (op.isText() && op.text().isEmpty()) continue;
        const auto payload = op.isEmbed() ? content::format::mathPayloadOfEmbedValue(op.embed()) : std::nullopt;
        if (!payload) {
            ops.push_back(op);
            continue;
        }
        const auto math = content::format::MathEmbedData::parse(*payload);
        // Each formula gets its own new id, so the pasted one doesn't share an id with the formula
        // it was copied from. The same id goes into the visual and the embed value, which must
        // agree.
        const QString id = content::format::newMathTemplateId();
        ops.push_back(Op::insertEmbed(content::format::buildMathCustomEmbedValue(math.latex, math.fontSize,
                                                                                visualWithId(math.visual, id), id),
                                      op.attributes()));
        rewrote = true;
    }
    return rewrote ? deltaOf(std::move(ops)) : delta;
}

Delta convertMathPlaceholders(const Delta& delta, const PasteEmbedPolicy& policy) {
    return filterEmbedsByPolicy(content::format::convertMathPlaceholders(delta), policy);
}

Delta keepAllowedLinks(const Delta& delta) {
    // A link whose value isn't a string is refused as well.
    const auto unsafe = [](const Op& op) {
        const Json& attributes = op.attributes();
        if (!attributes.is_object()) return false;
        const auto link = attributes.find("link");
        if (link == attributes.end()) return false;
        return !(link->is_string() && content::format::isAllowedLinkUrl(platform::json::toQString(link->get<std::string>())));
    };
    if (std::none_of(delta.ops().begin(), delta.ops().end(), unsafe)) return delta;
    std::vector<Op> ops;
    for (Op op : delta.ops()) {
        if (unsafe(op)) {
            Json attributes = op.attributes();
            attributes.erase("link");
            // When the link was the only attribute, the emptied object is replaced by a null
            // value, so the op carries no attributes at all; with {"bold", "link"} the bold stays.
            op.setAttributes(attributes.empty() ? Json() : attributes);
        }
        ops.push_back(std::move(op));
    }
    return deltaOf(std::move(ops));
}

Delta keepPastableImages(const Delta& delta) {
    bool changed = false;
    std::vector<Op> ops;
    ops.reserve(delta.ops().size());
    for (const auto& op : delta.ops()) {
        const Json* image = op.isEmbed() && op.embed().is_object() && op.embed().contains("image")
                                ? &op.embed()["image"]
                                : nullptr;
        if (!image) {
            ops.push_back(op);
            continue;
        }
        // An image value that isn't a string becomes an empty source, which the collector refuses,
        // so the embed is dropped.
        const QString source = image->is_string() ? platform::json::toQString(image->get<std::string>()) : QString();
        const QStringList usable = collectPastableImageSources({source});
        changed = true;
        if (usable.isEmpty()) continue;
        // One source went in, so at most one comes out. The embed is built anew with just its
        // "image" key, while the op's attributes are carried over.
        ops.push_back(Op::insertEmbed(Json{{"image", usable.front().toStdString()}}, op.attributes()));
    }
    return changed ? deltaOf(std::move(ops)) : delta;
}

}  // namespace content::clipboard
