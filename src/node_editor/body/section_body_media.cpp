/*
 * Connects a section's intro body to the shared media machinery: one function describes its
 * uploads, index and address signing to a binding, the other runs the insertion of a picture or
 * video. Both reach the index through shared pointers, so the target and the holder passed in
 * should refer to the same index.
 */
#include "node_editor/body/section_body_media.h"

#include "app/dialogs/page_context.h"
#include "app/state/client_provider.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/actions/media_insert.h"
#include "platform/async/clock.h"
#include "platform/state/container.h"
#include "platform/state/ref.h"

#include <QSet>

namespace node_editor::body {

BodyMediaSource sectionMediaSource(platform::state::Container& container, std::shared_ptr<SectionBodyMediaTarget> target,
                                   std::shared_ptr<section::SectionMediaIndexHolder> index) {
    // Kept as a plain pointer, so the container must outlive the returned source.
    auto* held = &container;
    return {
        .target = target,
        .owns = [](const content::media::PendingMediaUpload& upload) { return upload.isSectionUpload(); },
        .watch = {},
        .observeIndex = [index](std::function<void()> changed) { return index->onChanged(std::move(changed)); },
        .signAddresses = [held, target, index]() -> QCoro::Task<> {
            // The captures live in the closure and not in the coroutine, so the closure has to
            // exist until the task ends.
            const auto place = target->place();
            QSet<QString> pending;
            // Uploads are shared by all nodes, hence the check for this one.
            for (const auto& upload : held->read(content::media::pendingMediaProvider).uploads)
                if (upload.isSectionUpload() && upload.nodeId == place.nodeId) pending.insert(upload.embedUuid);
            auto stale = section::staleEntries(index->value(), pending, platform::async::clock().currentDateTime().toUTC());
            auto* client = held->read(app::state::clientProvider);
            if (stale.empty() || client == nullptr) co_return;
            actions::CosIndexList signed_;
            try {
                signed_ = co_await section::refreshSectionMediaUrls(*client, std::move(stale), place.nodeId,
                                                                    place.spectrumId);
            } catch (...) {
                // The pictures wait, as they were; the next change tries again.
                co_return;
            }
            // The index is read again after the wait, so that entries added or removed meanwhile
            // are not overwritten by the older list.
            auto next = section::withSignedAddresses(index->value(), signed_);
            if (next != index->value()) index->set(std::move(next));
        },
    };
}

QCoro::Task<> insertMediaIntoSection(platform::state::Ref ref,
                                     std::shared_ptr<SectionBodyMediaTarget> target,
                                     std::shared_ptr<platform::richtext::RichTextController> controller, QWidget* view,
                                     bool isVideo) {
    // The view is wrapped before the wait; the raw pointer is not used after it.
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(view);
    co_await actions::insertMediaIntoProblemField(std::move(ref), *target, std::move(controller), page,
                                                  isVideo, actions::MediaDeltaTarget::introBody);
}

}  // namespace node_editor::body
