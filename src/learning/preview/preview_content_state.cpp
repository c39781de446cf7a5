#include "learning/preview/preview_content_state.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/media/pending_media_notifier.h"
#include "platform/rpc/auth_session_manager.h"
#include "platform/state/ref.h"

#include <algorithm>

namespace learning::preview {

QString PreviewContentKey::toString() const {
    const auto id = args && args->node ? args->node->id().toString() : QStringLiteral("none");
    return QStringLiteral("(%1@%2)").arg(id).arg(quintptr(args.get()), 0, 16);
}

QCoro::Task<PreviewContentState> PreviewContentNotifier::build() {
    auto args = key().args;
    if (args && args->liveNode)
        if (auto live = args->liveNode(); live && live != args->node) {
            auto current = std::make_shared<PreviewContentArgs>(*args);
            current->node = std::move(live);
            args = std::move(current);
        }
    auto& client = *ref().read(app::state::clientProvider);
    PreviewLoadContext context;
    context.author = client.authSessionManager().authUserId();
    if (args && args->node && !args->previewOnly) {
        // Read once: a later upload does not reload the preview.
        for (const auto& upload : ref().read(content::media::pendingMediaProvider).uploads)
            if (upload.isSectionUpload() && upload.nodeId == args->node->id()) context.pendingIntroUploads.insert(upload.embedUuid);
    }
    co_return co_await loadPreviewContent(client, std::move(args), std::move(context));
}

void PreviewContentNotifier::selectProblem(int index) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value) return;
    auto next = *value;
    next.currentProblemIndex = next.problems.empty() ? 0 : std::clamp(index, 0, int(next.problems.size()) - 1);
    setData(std::move(next));
}

const PreviewContentFamily previewContentProvider{QStringLiteral("previewContentProvider"),
                                                  app::state::catalogueOptions("previewContentProvider")};

}  // namespace learning::preview
