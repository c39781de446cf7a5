/*
 * Chooses how one previewed text draws its embeds and what its copies may carry. A preview-only
 * text gets the reader's builders and copy options, while the author's own text combines its
 * pending uploads with the stored media. The two owner functions are the filters a caller passes
 * in to say which uploads belong to the text.
 */
#include "learning/preview/preview_embed_builders.h"

#include "learning/preview/pending_stored_image_builder.h"

#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "content/records/media_index.h"
#include "learning/views/readonly_embed_builders.h"
#include "node_editor/body/body_embed_builders.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

namespace learning::preview {

PendingUploadOwner lectureUploads() {
    return [](const content::media::PendingMediaUpload& upload) { return upload.isSectionUpload(); };
}

PendingUploadOwner problemUploads(const protocol::models::Problem& problem) {
    // Both ids are captured by value, so the returned filter does not depend on the problem
    // staying alive.
    return [contentId = editor::ProblemSlotIdentity::contentOf(problem),
            tempId = editor::trimmedTempIdOf(problem)](const content::media::PendingMediaUpload& upload) {
        if (upload.isSectionUpload()) return false;
        // Either id is enough for a match. The checks for presence matter: two absent ids would
        // compare equal, and a problem without an id would then claim uploads that have none
        // either.
        return (contentId && upload.problemContentId == contentId) || (tempId && upload.problemContentTempId == tempId);
    };
}

PreviewTextLook previewTextLook(platform::state::Container& container, const PreviewContentArgs& args,
                                const std::vector<editor::CosIndexPtr>& media, const PendingUploadOwner& ownsUpload) {
    PreviewTextLook look;
    if (args.previewOnly) {
        const auto entries = content::records::mediaIndexEntriesOf(media);
        look.builders = views::buildReadonlyEmbedBuilders({.previewEntries = entries, .allowDrill = false});
        look.copyOptions = views::ReadonlyMediaOptions{.previewEntries = entries, .hideStorageUrls = true};
    } else {
        // Read once: each pending view follows its own upload's status, and
        // keeps its picture when the upload has gone to the store.
        std::vector<content::media::PendingMediaUpload> pending;
        // An empty filter or a missing node leaves the list empty, so the text draws with stored
        // media only.
        if (args.node && ownsUpload)
            for (const auto& upload : container.read(content::media::pendingMediaProvider).uploads)
                if (upload.spectrumId == args.spectrumId && upload.nodeId == args.node->id() && ownsUpload(upload))
                    pending.push_back(upload);
        // A preview removes nothing.
        look.builders = content::embeds::pendingMediaEmbedBuilders(pending, [](const QString&) {});
        // The image builder alone is wrapped with the pending uploads; the others are passed on as
        // they are. The key is read before the builder is moved from.
        for (auto& builder : node_editor::body::richBodyEmbedBuilders(container, media))
            look.builders.push_back(builder->key() == QStringLiteral("image")
                                        ? pendingStoredImageBuilder(std::move(builder), pending)
                                        : std::move(builder));
    }
    for (auto& builder : views::scopeReferencePlaceholderBuilders()) look.builders.push_back(std::move(builder));
    return look;
}

}  // namespace learning::preview
