#pragma once

#include "platform/richtext/embed_view.h"
#include "protocol/models/object_storage.h"

#include <QString>

#include <vector>

class QWidget;

namespace learning {

// The read-only rich text of the lecture and the problem card: the reader's
// presentation view of the stored text with the text's media, and the
// presentation's own embeds (formulas, tables and node references that
// drill) after the standard ones.
[[nodiscard]] QWidget* buildPresentationText(const QString& deltaJson,
                                             const std::vector<protocol::models::Ptr<protocol::models::CosIndex>>& media,
                                             const platform::richtext::EmbedBuilderList& extraBuilders, bool scrollable);

}  // namespace learning
