/*
 * Keeps one body field's embed builders and signed media addresses in step with its media source.
 * Every trigger, from a provider or from the index itself, ends in update(), which derives two
 * signature strings from the current state and compares them with the last ones. A new builders
 * signature replaces the editor's builder list; a new refresh signature starts the signing of
 * addresses. Signing is asynchronous and may outlast the binding, so its coroutine checks a weak
 * pointer to alive_ after each wait.
 */
#include "node_editor/body/body_media_binding.h"

#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_rich_field.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"

#include <QStringList>

#include <algorithm>

namespace node_editor::body {

namespace {

using content::media::PendingMediaUpload;

// Keeps the index order, so a reordered index counts as changed. An entry "a" without an address
// and with content type "image/png" gives "a==image/png".
QString indexSignature(const actions::CosIndexList& index) {
    QStringList parts;
    for (const auto& entry : index)
        parts << entry->stringUuidKey() + u'=' + entry->stringUrl().value_or(QString()) + u'=' +
                     entry->contentType();
    return parts.join(u'|');
}

// Sorted before joining, so the same uploads listed in another order give the same signature and
// start no signing.
QString uploadsSignature(const std::vector<PendingMediaUpload>& uploads) {
    QStringList parts;
    for (const auto& upload : uploads)
        parts << upload.embedUuid + u':' + content::media::pendingMediaStatusName(upload.status) + u':' +
                     (upload.problemContentId ? upload.problemContentId->toString() : QStringLiteral("null"));
    parts.sort();
    return parts.join(u'|');
}

}  // namespace

BodyMediaBinding::BodyMediaBinding(platform::state::Container& container, BodyRichField* field, BodyMediaSource source)
    : QObject(field), container_(container), field_(field), source_(std::move(source)) {
    // Same form as in update() when no upload is shown: no ids, then "||", then the index. The
    // field already has builders for this index, so the first update() does not set them again
    // unless it finds uploads.
    buildersSignature_ = QStringLiteral("||") + indexSignature(source_.target->mediaIndex());
    watcher_ = new platform::state::ProviderWatcher(field, container_, [this] { update(); });
    if (source_.observeIndex) indexChanges_ = source_.observeIndex([this] { watcher_->refresh(); });
    watcher_->refresh();
}

BodyMediaBinding::~BodyMediaBinding() {
    *alive_ = false;
    // The watcher's callback calls update() on this binding, so the watcher must not outlive it.
    delete watcher_;
}

void BodyMediaBinding::update() {
    const auto pending = watcher_->watch(content::media::pendingMediaProvider);
    if (source_.watch) source_.watch(*watcher_);
    const bool loaded = source_.target->isLoaded();
    const auto place = source_.target->place();
    std::vector<PendingMediaUpload> mine;
    for (const auto& upload : pending.uploads)
        if (upload.nodeId == place.nodeId && upload.spectrumId == place.spectrumId && source_.owns(upload))
            mine.push_back(upload);
    for (const auto& upload : mine) {
        // The copy first seen is kept: later status changes do not reach shown_, and an upload
        // that leaves the provider stays in it until removePending().
        auto seen = std::find_if(shown_.begin(), shown_.end(),
                                 [&](const PendingMediaUpload& known) { return known.embedUuid == upload.embedUuid; });
        if (seen == shown_.end()) shown_.push_back(upload);
    }
    const auto index = source_.target->mediaIndex();
    QStringList ids;
    for (const auto& upload : shown_) ids << upload.embedUuid;
    const QString builders = ids.join(u',') + QStringLiteral("||") + indexSignature(index);
    // The signature is stored only when the builders are really set. A change seen before the
    // target is loaded therefore still differs at the first update() after loading.
    if (loaded && builders != buildersSignature_ && field_->editor()) {
        buildersSignature_ = builders;
        std::weak_ptr<bool> alive = alive_;
        auto list = content::embeds::pendingMediaEmbedBuilders(shown_, [this, alive](const QString& embedUuid) {
            if (!alive.expired()) removePending(embedUuid);
        });
        for (auto& builder : richBodyEmbedBuilders(container_, index)) list.push_back(std::move(builder));
        field_->editor()->setEmbedBuilders(std::move(list));
    }
    // The index is left out, so addresses written by a signing do not by themselves start another.
    // With no ids and no uploads this is "|||" before loading and "|||loaded" after, and that
    // difference starts the first signing.
    const QString refresh = QStringLiteral("%1|%2|%3|%4")
                                .arg(place.problemContentId ? place.problemContentId->toString() : QString(),
                                     place.problemContentTempId.value_or(QString()), uploadsSignature(mine),
                                     loaded ? QStringLiteral("loaded") : QString());
    if (refresh != refreshSignature_) {
        refreshSignature_ = refresh;
        if (loaded) startRefresh();
    }
}

// One refresh at a time; a trigger meanwhile runs one more once it ends, so
// the last change (an upload just sent) is never left unsigned.
void BodyMediaBinding::startRefresh() {
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    // Captures nothing: a coroutine lambda's captures live in the lambda object, which is gone
    // once startRefresh() returns, while parameters are copied into the coroutine's own frame.
    auto run = [](BodyMediaBinding* self, std::weak_ptr<bool> alive) -> QCoro::Task<> {
        do {
            if (alive.expired()) co_return;
            // Cleared before the wait, so that a trigger during it is noticed. Three triggers
            // during one signing lead to one more run, not three.
            self->refreshAgain_ = false;
            // The source outlives this binding's wait.
            const auto sign = self->source_.signAddresses;
            co_await sign();
        } while (!alive.expired() && self->refreshAgain_);
        if (!alive.expired()) self->refreshing_ = false;
    };
    platform::async::startDetached(run(this, alive_), QStringLiteral("a body's media addresses"));
}

void BodyMediaBinding::removePending(const QString& embedUuid) {
    container_.read(content::media::pendingMediaProvider.notifier())->remove(embedUuid);
    // update() never drops entries from shown_, so without this the removed upload would keep its
    // pending builder.
    std::erase_if(shown_, [&](const PendingMediaUpload& upload) { return upload.embedUuid == embedUuid; });
    if (source_.target->isLoaded()) actions::removeCosIndexesOfProblem(*source_.target, {embedUuid});
}

}  // namespace node_editor::body
