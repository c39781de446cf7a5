/*
 * Names the kind of an embed and drops the kinds a controller's policy does not allow. The policy
 * lives on the controller as an attachment: registerPasteEmbedPolicy puts it there,
 * pasteEmbedPolicyOf reads it, and filterEmbedsByPolicy applies it to a Delta.
 */
#include "content/clipboard/paste_embed_policy.h"

#include "content/format/delta_readers.h"
#include "platform/json/json_text.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::clipboard {

namespace {

using platform::json::Json;
using platform::richtext::Delta;

const QString kAttachmentName = QStringLiteral("pasteEmbedPolicy");

}  // namespace

std::optional<QString> embedKindOfInsert(const Json& insert) {
    // Text and null are not embeds and have no kind, which sets them apart from "unknown".
    if (insert.is_null() || insert.is_string()) return std::nullopt;
    if (!insert.is_object()) return QStringLiteral("unknown");
    // These keys win over the others, in this order: an object with both "custom" and "image" is
    // an "image".
    for (const char* key : {"image", "video", "math"})
        if (insert.contains(key)) return QString::fromLatin1(key);
    if (insert.contains("custom")) {
        // The kind is the payload's first key, so {"custom": {"table": ...}} is a "table". With an
        // unreadable or empty payload the loop below names an outer key instead, here "custom".
        const auto payload = content::format::customPayloadOf(insert);
        if (payload && payload->is_object() && !payload->empty())
            return platform::json::toQString(payload->begin().key());
    }
    // "attributes" is not taken as a kind, so an object holding nothing else is "unknown".
    for (const auto& [key, value] : insert.items())
        if (key != "attributes") return platform::json::toQString(key);
    return QStringLiteral("unknown");
}

std::optional<QString> embedKindOfInsert(const platform::richtext::Op& op) {
    if (!op.isEmbed()) return std::nullopt;
    return embedKindOfInsert(op.embed());
}

Delta filterEmbedsByPolicy(const Delta& delta, const PasteEmbedPolicy& policy) {
    if (!policy.restricts()) return delta;
    std::vector<platform::richtext::Op> kept;
    kept.reserve(delta.ops().size());
    bool dropped = false;
    for (const auto& op : delta.ops()) {
        const auto kind = embedKindOfInsert(op);
        // Operations without a kind, such as text, are kept under any policy.
        if (kind && !policy.allows(*kind)) {
            dropped = true;
            continue;
        }
        kept.push_back(op);
    }
    // With nothing dropped the Delta is returned as it came, not rebuilt.
    if (!dropped) return delta;
    // Texts on either side of a dropped embed join again.
    Delta filtered;
    for (auto& op : kept) filtered.push(std::move(op));
    return filtered;
}

void registerPasteEmbedPolicy(platform::richtext::RichTextController& controller, const PasteEmbedPolicy& policy) {
    // A policy without restrictions is not attached, and pasteEmbedPolicyOf giving none means the
    // same to a copy: no filtering.
    if (!policy.restricts()) return;
    controller.attach(kAttachmentName, policy);
}

std::optional<PasteEmbedPolicy> pasteEmbedPolicyOf(const platform::richtext::RichTextController& controller) {
    // Returned as a copy, so the result does not depend on the attachment staying in place.
    if (const auto* policy = controller.attachment<PasteEmbedPolicy>(kAttachmentName)) return *policy;
    return std::nullopt;
}

}  // namespace content::clipboard
