#include "learning/preview/preview_embed_builders.h"

#include "content/records/media_index.h"
#include "learning/views/readonly_embed_builders.h"
#include "node_editor/body/body_embed_builders.h"

namespace learning::preview {

PreviewTextLook previewTextLook(platform::state::Container& container, const PreviewContentArgs& args,
                                const std::vector<editor::CosIndexPtr>& media) {
    PreviewTextLook look;
    if (args.previewOnly) {
        const auto entries = content::records::mediaIndexEntriesOf(media);
        look.builders = views::buildReadonlyEmbedBuilders({.previewEntries = entries, .allowDrill = false});
        look.copyOptions = views::ReadonlyMediaOptions{.previewEntries = entries, .hideStorageUrls = true};
    } else {
        look.builders = node_editor::body::richBodyEmbedBuilders(container, media);
    }
    for (auto& builder : views::scopeReferencePlaceholderBuilders()) look.builders.push_back(std::move(builder));
    return look;
}

}  // namespace learning::preview
