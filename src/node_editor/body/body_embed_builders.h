#pragma once

#include "content/records/media_index.h"
#include "platform/richtext/embed_view.h"

#include <QString>


namespace platform::state {
class Container;
}

namespace node_editor::body {

// The builders of the stem and the intro body: images and videos (through
// the media index's preview addresses), formulas, tables, the author's
// to-dos (a tap edits them) and node references.
[[nodiscard]] platform::richtext::EmbedBuilderList richBodyEmbedBuilders(
    platform::state::Container& container, const content::records::CosIndexList& media);

// The answer's builders: formulas only.
[[nodiscard]] platform::richtext::EmbedBuilderList answerEmbedBuilders();

}  // namespace node_editor::body
