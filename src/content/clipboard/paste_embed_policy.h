#pragma once

#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <QSet>
#include <QString>

#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace content::clipboard {

// Which embed types pasted content may bring into a controller: none means
// every type (the default). Fields that take formulas only (the clue text,
// the formula dialog) allow {"math"}.
struct PasteEmbedPolicy {
    std::optional<QSet<QString>> allowedTypes;

    [[nodiscard]] bool restricts() const { return allowedTypes.has_value(); }
    [[nodiscard]] bool allows(const QString& type) const { return !allowedTypes || allowedTypes->contains(type); }

    friend bool operator==(const PasteEmbedPolicy&, const PasteEmbedPolicy&) = default;
};

// The embed type an insert counts as: none for a text; "unknown" for a value
// that is not an object; "image", "video" or "math" when it has that key (in
// this order); the first key of a custom payload (a JSON object text or an
// object); else its first key other than "attributes"; else "unknown".
[[nodiscard]] std::optional<QString> embedKindOfInsert(const platform::json::Json& insert);
[[nodiscard]] std::optional<QString> embedKindOfInsert(const platform::richtext::Op& op);

// The Delta without the embed inserts the policy does not allow; the very
// Delta when nothing was dropped or the policy does not restrict.
[[nodiscard]] platform::richtext::Delta filterEmbedsByPolicy(const platform::richtext::Delta& delta,
                                                             const PasteEmbedPolicy& policy);

// Attaches a restricting policy to its controller (attachment
// "pasteEmbedPolicy"); nothing for one that allows everything.
void registerPasteEmbedPolicy(platform::richtext::RichTextController& controller, const PasteEmbedPolicy& policy);
// The registered policy; none when everything is allowed.
[[nodiscard]] std::optional<PasteEmbedPolicy> pasteEmbedPolicyOf(const platform::richtext::RichTextController& controller);

}  // namespace content::clipboard
