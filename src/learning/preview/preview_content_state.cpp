/*
 * Collects what loadPreviewContent needs from the container and hands over. Everything is read
 * through the ref before the only await, so the running load no longer depends on it.
 */
#include "learning/preview/preview_content_state.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/media/pending_media_notifier.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/ref.h"

namespace learning::preview {

QCoro::Task<PreviewContentState> SourcePreviewContentLoader::load(const platform::state::Ref& ref, PreviewArgsPtr args) {
    auto& client = *ref.read(app::state::clientProvider);
    PreviewLoadContext context;
    context.author = client.authSessionManager().authUserId();
    // Null arguments pass through here untouched, and loadPreviewContent raises the error for
    // them. Preview-only nodes skip the scan because their route never looks at pending uploads.
    if (args && args->node && !args->previewOnly) {
        // Read once: a later upload does not reload the preview.
        for (const auto& upload : ref.read(content::media::pendingMediaProvider).uploads)
            if (upload.isSectionUpload() && upload.nodeId == args->node->id()) context.pendingIntroUploads.insert(upload.embedUuid);
    }
    co_return co_await loadPreviewContent(client, std::move(args), std::move(context));
}

}  // namespace learning::preview
