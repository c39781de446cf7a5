/*
 * Follows the pending uploads and the problem's state and, on each change, works out two
 * signatures in update(): one for the field's embed builders, one for the media addresses. Work is
 * done only where a signature differs from the stored one, so repeated notifications cost little.
 * Address signing runs as a detached coroutine that can outlive the binding, so it and the
 * builders' callback hold a weak reference to alive_ and test it before touching the binding.
 */
#include "node_editor/body/stem_media_binding.h"

#include "content/editor/editor_embed_builders.h"
#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/actions/problem_media_urls.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_stem_media.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace node_editor::body {

namespace {

using content::media::PendingMediaUpload;

// Joins key, address and type of each entry in index order: two entries give
// "k1=url1=type1|k2==type2", the second having no address yet. Reordering the index therefore
// counts as a change too.
QString indexSignature(const actions::CosIndexList& index) {
    QStringList parts;
    for (const auto& entry : index)
        parts << entry->stringUuidKey() + u'=' + entry->stringUrl().value_or(QString()) + u'=' +
                     entry->contentType();
    return parts.join(u'|');
}

}  // namespace

StemMediaBinding::StemMediaBinding(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                                   std::int64_t spectrumId, BodyRichField* stem)
    : QObject(stem),
      container_(container),
      key_(std::move(key)),
      nodeId_(nodeId),
      spectrumId_(spectrumId),
      stem_(stem),
      target_(std::make_shared<ProblemStemMediaTarget>(container, key_, nodeId, spectrumId)) {
    // The field was built over the index alone.
    buildersSignature_ = QStringLiteral("||") + indexSignature(target_->mediaIndex());
    watcher_ = new platform::state::ProviderWatcher(stem, container_, [this] { update(); });
    watcher_->refresh();
}

StemMediaBinding::~StemMediaBinding() {
    *alive_ = false;
    // The watcher was made with the field, not with this binding, and its callback captures this;
    // left to the field, it could call update() on a dead binding.
    delete watcher_;
}

void StemMediaBinding::update() {
    const auto pending = watcher_->watch(content::media::pendingMediaProvider);
    const auto editorState = watcher_->watch(problemEditorProvider(key_));
    const bool loaded = editorState.valueOrNull() != nullptr && target_->isLoaded();
    const auto place = target_->place();
    // The content's uploads (not its answer's), in the state's order.
    std::vector<PendingMediaUpload> mine;
    for (const auto& upload : pending.uploads) {
        if (upload.nodeId != nodeId_ || upload.spectrumId != spectrumId_) continue;
        if (upload.deltaType != protocol::models::DeltaType::problemContent) continue;
        // Both sides are optional, and two empty optionals compare equal, so the place's id must
        // be present before it counts as a match.
        const bool byId = place.problemContentId && upload.problemContentId == place.problemContentId;
        const bool byTemp = place.problemContentTempId && upload.problemContentTempId == place.problemContentTempId;
        if (byId || byTemp) mine.push_back(upload);
    }
    for (const auto& upload : mine) {
        auto seen = std::find_if(shown_.begin(), shown_.end(),
                                 [&](const PendingMediaUpload& known) { return known.embedUuid == upload.embedUuid; });
        if (seen == shown_.end()) shown_.push_back(upload);
    }
    const auto index = target_->mediaIndex();
    QStringList ids;
    for (const auto& upload : shown_) ids << upload.embedUuid;
    const QString builders = ids.join(u',') + QStringLiteral("||") + indexSignature(index);
    // While the content is not loaded or the field has no editor, the signature is left unstored,
    // so the next update tries again.
    if (loaded && builders != buildersSignature_ && stem_->editor()) {
        buildersSignature_ = builders;
        std::weak_ptr<bool> alive = alive_;
        auto list = content::embeds::pendingMediaEmbedBuilders(shown_, [this, alive](const QString& embedUuid) {
            if (!alive.expired()) removePending(embedUuid);
        });
        for (auto& builder : richBodyEmbedBuilders(container_, index)) list.push_back(std::move(builder));
        stem_->editor()->setEmbedBuilders(std::move(list));
    }
    const QString refresh = QStringLiteral("%1|%2|%3|%4")
                                .arg(place.problemContentId ? place.problemContentId->toString() : QString(),
                                     place.problemContentTempId.value_or(QString()),
                                     actions::pendingUploadSignature(pending.uploads, place.problemContentId,
                                                                     place.problemContentTempId),
                                     loaded ? QStringLiteral("loaded") : QString());
    // The signature is stored even when nothing is loaded. That loses no refresh, because the
    // loaded flag is its last part: once loading ends the text differs again and the refresh
    // starts.
    if (refresh != refreshSignature_) {
        refreshSignature_ = refresh;
        if (loaded) startRefresh();
    }
}

// One refresh at a time; a trigger meanwhile runs one more once it ends, so
// the last change (an upload just sent) is never left unsigned.
void StemMediaBinding::startRefresh() {
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    std::weak_ptr<bool> alive = alive_;
    // Captures nothing on purpose: parameters are copied into the coroutine's frame, while
    // captures would die with this local lambda at the first suspension.
    auto run = [](StemMediaBinding* self, std::weak_ptr<bool> alive) -> QCoro::Task<> {
        do {
            if (alive.expired()) co_return;
            // Cleared before the state is read, so a change that arrives during the wait below
            // sets it again and earns another round.
            self->refreshAgain_ = false;
            if (!self->container_.exists(problemEditorProvider(self->key_))) break;
            auto ref = self->container_.read(problemEditorProvider(self->key_).notifier())->stateRef();
            actions::ProblemMediaUrlRefresher refresher(std::move(ref), self->target_);
            co_await refresher.refreshProblemMediaUrls(std::nullopt);
        } while (!alive.expired() && self->refreshAgain_);
        if (!alive.expired()) self->refreshing_ = false;
    };
    platform::async::startDetached(run(this, alive), QStringLiteral("the stem's media addresses"));
}

void StemMediaBinding::removePending(const QString& embedUuid) {
    // The upload leaves the shared state before it leaves shown_; in the other order, an update in
    // between would find it still pending and add it back.
    container_.read(content::media::pendingMediaProvider.notifier())->remove(embedUuid);
    std::erase_if(shown_, [&](const PendingMediaUpload& upload) { return upload.embedUuid == embedUuid; });
    if (target_->isLoaded()) actions::removeCosIndexesOfProblem(*target_, {embedUuid});
}

}  // namespace node_editor::body
