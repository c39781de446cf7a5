#pragma once

#include "learning/preview/preview_content_args.h"
#include "learning/views/media_url_resolver.h"
#include "platform/richtext/embed_view.h"

#include <optional>

namespace platform::state {
class Container;
}

namespace learning::preview {

// The builders and copy options of one previewed text by its opener: the
// author's own text draws like the editors (its media through the given
// index); a preview-only text as a reader's, drilling nowhere, its copies
// without storage addresses. Both end with the retired scope references.
struct PreviewTextLook {
    platform::richtext::EmbedBuilderList builders;
    std::optional<views::ReadonlyMediaOptions> copyOptions;
};
[[nodiscard]] PreviewTextLook previewTextLook(platform::state::Container& container, const PreviewContentArgs& args,
                                              const std::vector<editor::CosIndexPtr>& media);

}  // namespace learning::preview
