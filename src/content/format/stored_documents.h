#pragma once

#include "content/format/media_references.h"
#include "platform/richtext/delta.h"

#include <QString>

#include <optional>

// Editor documents built from stored fields. Each answers a document and
// never throws; a field that cannot be built gives the empty document.
namespace content::format {

// One "\n".
[[nodiscard]] platform::richtext::Delta emptyDocument();

// The document of a stored answer: its canonical form.
[[nodiscard]] platform::richtext::Delta documentFromStoredDelta(const std::optional<QString>& text);

// A stored problem text: a list (also inside {"ops"}) as it is, its media
// placeholders and references rewritten when the content has an id. The
// empty text and other JSON give the empty document; errors are reported
// silently.
[[nodiscard]] platform::richtext::Delta decodeDocument(const QString& text, const MediaIndexKeys& media,
                                                       const std::optional<QString>& contentId);

// Any stored text: a list of insert ops (also inside {"ops"}) as it is;
// plain text as one paragraph, its formula markers turned into formulas.
[[nodiscard]] platform::richtext::Delta documentFromStoredText(const QString& text);

}  // namespace content::format
