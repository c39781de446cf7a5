#pragma once

#include "content/media/pending_media_upload.h"
#include "learning/preview/preview_content_args.h"
#include "learning/views/media_url_resolver.h"
#include "platform/richtext/embed_view.h"

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

namespace learning::preview {

// Which of the author's pending uploads (made in this run, not yet in the
// object store) a previewed text holds: those of the node's lecture, or of
// one problem's content.
using PendingUploadOwner = std::function<bool(const content::media::PendingMediaUpload&)>;
[[nodiscard]] PendingUploadOwner lectureUploads();
[[nodiscard]] PendingUploadOwner problemUploads(const protocol::models::Problem& problem);

// The builders and copy options of one previewed text by its opener: the
// author's own text draws like the editors (its media through the given
// index, its pending uploads from their local bytes, read-only); a
// preview-only text as a reader's, drilling nowhere, its copies without
// storage addresses. Both end with the retired scope references.
struct PreviewTextLook {
    platform::richtext::EmbedBuilderList builders;
    std::optional<views::ReadonlyMediaOptions> copyOptions;
};
[[nodiscard]] PreviewTextLook previewTextLook(platform::state::Container& container, const PreviewContentArgs& args,
                                              const std::vector<editor::CosIndexPtr>& media,
                                              const PendingUploadOwner& ownsUpload);

}  // namespace learning::preview
