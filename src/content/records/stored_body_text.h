#pragma once

#include "content/records/media_index.h"
#include "platform/richtext/delta.h"

#include <QString>

#include <memory>
#include <optional>

namespace content::records {

// The field's text as loaded, read once: its ops as they were and in
// stored form, and whether they came as {"ops": [...]}. A caller that
// writes the same field on every change keeps it instead of decoding the
// loaded text each time.
class StoredBodyBaseline {
public:
    StoredBodyBaseline(const CosIndexList& media, const std::optional<QString>& contentId,
                       const std::optional<QString>& loadedText);
    ~StoredBodyBaseline();

    // The stored text of the document against this baseline.
    [[nodiscard]] QString storedTextOf(const platform::richtext::Delta& document) const;

private:
    struct Parts;
    std::unique_ptr<const Parts> parts_;
};

// The stored text of a rich body field: the document's ops as JSON, with
// every embed kept (tables, images, to-dos, node references). With a
// content id, pending-media placeholders become object-store references of
// that content; flow reference embeds are stripped.
//
// The field's text as loaded decides the form: a field stored as
// {"ops": [...]} is written back so, and a document that still holds the
// loaded ops gives the very same text, so that a field only opened never
// reads as changed.
[[nodiscard]] QString storedBodyText(const platform::richtext::Delta& document,
                                     const CosIndexList& media,
                                     const std::optional<QString>& contentId,
                                     const std::optional<QString>& loadedText);

}  // namespace content::records
