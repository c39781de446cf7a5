#pragma once

#include "content/media/pending_media_upload.h"
#include "platform/richtext/embed_view.h"

#include <memory>
#include <vector>

namespace learning::preview {

// A text saved in this run names each picture still waiting for the sync by
// its store key ("cos://<owner>/<upload id>"), which has no address yet: the
// picture is drawn from the bytes of its pending upload; every other picture
// goes to `stored`, the text's own image builder.
[[nodiscard]] std::shared_ptr<const platform::richtext::EmbedBuilder> pendingStoredImageBuilder(
    std::shared_ptr<const platform::richtext::EmbedBuilder> stored,
    const std::vector<content::media::PendingMediaUpload>& uploads);

}  // namespace learning::preview
