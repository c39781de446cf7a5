/*
 * Keeps the media index of a section's intro body in step with the stored index and the pending
 * uploads, and renews its signed addresses. update() takes the inputs, compares them with the last
 * ones, and schedules a merge after the frame and refreshes as microtasks. A refresh signs copies
 * of the entries and lays the new addresses over the index as it is by then; one runs at a time,
 * and a request made meanwhile leads to one more pass. The insert and remove methods write to the
 * same shared holder, so each starts from its current value.
 */
#include "node_editor/section/section_media_index.h"

#include "app/dialogs/page_context.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/format/media_references.h"
#include "content/format/media_rewrites.h"
#include "content/format/scope_references.h"
#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_notifier.h"
#include "content/records/media_index.h"
#include "node_editor/actions/media_insert.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"

#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <map>

namespace node_editor::section {

namespace {

using protocol::models::CosIndex;
using protocol::models::Ptr;
using platform::json::Json;

// Goes through the platform clock, so expiry is judged by the same replaceable time source, in
// UTC.
QDateTime now() { return platform::async::clock().currentDateTime().toUTC(); }

// Sorting makes the text independent of list order: "b:y" and "a:x" give "a:x|b:y" whichever comes
// first.
QString signatureOf(QStringList parts) {
    parts.sort();
    return parts.join(u'|');
}

// Order counts, and so does length. The pointer test comes first to spare writing both records out
// as JSON.
bool sameIndex(const CosIndexList& a, const CosIndexList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || x->toJsonText() == y->toJsonText(); });
}

// Writes its result into the caller's slot, so both the slot and the client must live until the
// task ends.
QCoro::Task<> signOne(app::server::ServerClient& client, Ptr<CosIndex>& entry, protocol::Uuid nodeId,
                      std::int64_t spectrumId) {
    const auto url = co_await client.cos().getSectionContentSignedUrl(spectrumId, nodeId, entry->stringUuidKey(),
                                                                      protocol::models::CosType::GET);
    entry = url ? entry->copyWith({.stringUrl = *url}) : entry->copyWith({.stringUrl = std::nullopt});
}

}  // namespace

// Accepts either an object with an "ops" array or a bare array of ops. Anything else, empty text
// included, gives an empty document.
platform::richtext::Delta loadSectionBodyDocument(const std::optional<QString>& introBody, const CosIndexList& mediaIndex,
                                                  const protocol::Uuid& nodeId) {
    if (!introBody || introBody->isEmpty()) return {};
    try {
        const auto json = platform::json::parse(introBody->toUtf8());
        Json ops;
        if (json.is_object()) {
            const auto found = json.find("ops");
            if (found != json.end() && found->is_array()) ops = *found;
        } else if (json.is_array()) {
            ops = json;
        }
        if (!ops.is_array() || ops.empty()) return {};
        // Each rewrite answers with a value only when it has a replacement; otherwise the ops stay
        // as they were.
        if (auto stripped = content::format::stripScopeReferenceEmbeds(ops)) ops = std::move(*stripped);
        if (auto rewritten = content::format::rewritePendingMediaEmbeds(ops, content::records::mediaIndexKeysOf(mediaIndex),
                                                                       nodeId.toString()))
            ops = std::move(*rewritten);
        return platform::richtext::Delta::fromJson(ops);
    } catch (...) {
        // Text that does not parse, or ops that make no document, give an empty document instead
        // of an error to the caller.
        return {};
    }
}

// copies is taken by value and lives in this coroutine's frame. The requests hold references to
// its elements, so it must not grow or shrink while they run.
QCoro::Task<CosIndexList> refreshSectionMediaUrls(app::server::ServerClient& client, CosIndexList copies,
                                                  protocol::Uuid nodeId, std::int64_t spectrumId) {
    std::vector<QCoro::Task<>> requests;
    requests.reserve(copies.size());
    for (auto& entry : copies) requests.push_back(signOne(client, entry, nodeId, spectrumId));
    // All started at once; each awaited, so the first failure fails the whole.
    std::exception_ptr failure;
    // The loop goes on after a failure, because the remaining requests still write into copies,
    // which would be gone if this coroutine ended early.
    for (auto& request : requests) {
        try {
            co_await request;
        } catch (...) {
            // First in entry order, not in time: if the second and third of three requests fail,
            // the second one's error is thrown.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    co_return copies;
}

// A missing or empty address counts as stale; otherwise the address itself tells whether it must
// be renewed at the given time.
bool needsSignedUrl(const CosIndex& entry, const QDateTime& at) {
    const auto url = entry.stringUrl();
    if (!url || url->isEmpty()) return true;
    return content::format::signedUrlNeedsRefresh(*url, at);
}

// Entries whose key is still pending are passed over, even without an address.
CosIndexList staleEntries(const CosIndexList& index, const QSet<QString>& pendingKeys, const QDateTime& at) {
    CosIndexList stale;
    for (const auto& entry : index)
        if (!pendingKeys.contains(entry->stringUuidKey()) && needsSignedUrl(*entry, at)) stale.push_back(entry);
    return stale;
}

// Picks the entries whose upload has left the pending set: previous keys {a, b} and pending keys
// {b} leave a, which is returned if it is in the index and needs an address.
CosIndexList promotedEntries(const CosIndexList& index, const QSet<QString>& pendingKeys,
                             const QSet<QString>& previousKeys, const QDateTime& at) {
    QSet<QString> promoted = previousKeys;
    promoted.subtract(pendingKeys);
    CosIndexList entries;
    if (promoted.isEmpty()) return entries;
    for (const auto& entry : index)
        if (promoted.contains(entry->stringUuidKey()) && needsSignedUrl(*entry, at)) entries.push_back(entry);
    return entries;
}

// Lays the stored index over the current one. Entries found only in the current index stay, so
// this never removes media. If current holds a with an address and stored holds a without one plus
// a new b, the result is the current a and the stored b.
CosIndexList mergeStoredIndex(const CosIndexList& current, const CosIndexList& stored, const QSet<QString>& pendingKeys) {
    std::map<QString, Ptr<CosIndex>> byKey;
    for (const auto& entry : current) byKey[entry->stringUuidKey()] = entry;
    for (const auto& entry : stored) {
        const QString& key = entry->stringUuidKey();
        // While an upload is pending, the entry held here wins over the stored one.
        if (pendingKeys.contains(key)) continue;
        const auto held = byKey.find(key);
        const bool heldHasUrl = held != byKey.end() && held->second->stringUrl() && !held->second->stringUrl()->isEmpty();
        // A stored entry without an address must not wipe out one already signed here.
        if (heldHasUrl && (!entry->stringUrl() || entry->stringUrl()->isEmpty())) continue;
        byKey[key] = entry;
    }
    CosIndexList merged;
    for (const auto& [key, entry] : byKey) merged.push_back(entry);  // the map is ordered by key
    return merged;
}

// Create it through a shared_ptr: the scheduled work reaches it by weak_from_this() and the
// coroutines hold it by shared_from_this(), which throws on an object no shared_ptr owns.
SectionMediaIndexController::SectionMediaIndexController(platform::state::Ref ref,
                                                         std::shared_ptr<SectionMediaIndexHolder> mediaIndex,
                                                         std::int64_t spectrumId)
    : ref_(std::move(ref)), mediaIndex_(std::move(mediaIndex)), spectrumId_(spectrumId) {}

QSet<QString> SectionMediaIndexController::pendingKeys() const {
    QSet<QString> keys;
    for (const auto& upload : pending_) keys.insert(upload.embedUuid);
    return keys;
}

// Takes the view's current inputs and may be called as often as the view likes: work is scheduled
// only when a signature, the node, the body or the active flag differs from the last call.
void SectionMediaIndexController::update(NodeInputs node, std::vector<content::media::PendingMediaUpload> pendingUploads) {
    // The list may hold uploads of other nodes and fields; left in, they would count as changes
    // here and hide entries from signing.
    std::erase_if(pendingUploads, [&](const auto& upload) {
        return upload.nodeId != node.nodeId || upload.deltaType != protocol::models::DeltaType::introBody;
    });
    QStringList pendingParts;
    // The status is part of the signature, so an upload that only moves to another status also
    // counts as a change.
    for (const auto& upload : pendingUploads)
        pendingParts << upload.embedUuid + u':' + content::media::pendingMediaStatusName(upload.status);
    QStringList mediaParts;
    // The address is left out, so a stored entry that differs only in its address does not count
    // as a media change.
    for (const auto& entry : node.storedIndex) mediaParts << entry->stringUuidKey() + u':' + entry->contentType();
    const QString pendingSignature = signatureOf(pendingParts);
    const QString mediaSignature = signatureOf(mediaParts);

    // The flags have to be worked out before node_ and the signatures are overwritten below.
    const bool nodeChanged = !node_ || node_->nodeId != node.nodeId;
    const bool pendingChanged = nodeChanged || pendingSignature != pendingSignature_;
    const bool mediaChanged = nodeChanged || mediaSignature != mediaSignature_;
    const bool bodyChanged = nodeChanged || node_->introBody != node.introBody || node_->active != node.active;
    node_ = std::move(node);
    pending_ = std::move(pendingUploads);
    pendingSignature_ = pendingSignature;
    mediaSignature_ = mediaSignature;
    const auto nodeId = node_->nodeId;
    const auto keys = pendingKeys();

    if (pendingChanged || mediaChanged) {
        // After the frame, when the view is still there and the result differs.
        platform::async::addPostFrameCallback(
            [weak = weak_from_this(), stored = node_->storedIndex, keys] {
                const auto self = weak.lock();
                if (!self || !self->mounted_) return;
                // Merges into the index as it is when the callback runs, so media inserted since
                // the scheduling is kept.
                auto merged = mergeStoredIndex(self->mediaIndex_->value(), stored, keys);
                // Setting an equal index would only wake its watchers for nothing.
                if (!sameIndex(merged, self->mediaIndex_->value())) self->mediaIndex_->set(std::move(merged));
            });
    }
    // On entering a node, all its stale entries are signed. On the same node only the uploads that
    // have just left the pending set are, since the rest were looked at on entry.
    if (pendingChanged) {
        const bool entered = lastPendingNodeId_ != nodeId;
        // The exchange runs in both cases, so the next call always compares with the keys of this
        // one.
        const auto previous = std::exchange(lastPendingKeys_, keys);
        if (entered) {
            lastPendingNodeId_ = nodeId;
            scheduleRefresh(staleEntries(mediaIndex_->value(), keys, now()), QStringLiteral("node-enter"), nodeId);
        } else {
            scheduleRefresh(promotedEntries(mediaIndex_->value(), keys, previous, now()),
                            QStringLiteral("pending-promoted"), nodeId);
        }
    }
    // Can overlap with the refresh scheduled above, as when an active node is entered. If that one
    // still runs, this one is only noted and leads to a later pass.
    if ((pendingChanged || mediaChanged || bodyChanged) && node_->active)
        scheduleRefresh(staleEntries(mediaIndex_->value(), keys, now()),
                        QStringLiteral("intro-body-or-cos-index-sync"), nodeId);
}

// Puts the start off to a microtask, so no request begins inside update(). The weak pointer lets
// the work lapse if the controller is gone by then.
void SectionMediaIndexController::scheduleRefresh(CosIndexList entries, const QString& reason,
                                                  const protocol::Uuid& nodeId) {
    if (entries.empty()) return;
    platform::async::scheduleMicrotask([weak = weak_from_this(), entries = std::move(entries), reason, nodeId] {
        if (const auto self = weak.lock())
            platform::async::startDetached(self->refreshSignedUrls(entries, reason, nodeId),
                                           QStringLiteral("SectionNodeEditor.refreshSignedUrls"));
    });
}

// Changes only entries with a newly signed address and hands the others on as the same pointers.
// Without one, the index comes back unchanged, so the caller's comparison finds nothing to write.
CosIndexList withSignedAddresses(const CosIndexList& index, const CosIndexList& signedEntries) {
    std::map<QString, QString> urls;
    for (const auto& entry : signedEntries)
        if (entry->stringUrl() && !entry->stringUrl()->isEmpty()) urls[entry->stringUuidKey()] = *entry->stringUrl();
    if (urls.empty()) return index;
    CosIndexList next;
    for (const auto& entry : index) {
        const auto found = urls.find(entry->stringUuidKey());
        next.push_back(found == urls.end() ? entry : entry->copyWith({.stringUrl = found->second}));
    }
    return next;
}

QCoro::Task<> SectionMediaIndexController::refreshSignedUrls(CosIndexList entries, QString reason,
                                                             protocol::Uuid nodeId) {
    if (entries.empty()) co_return;
    // Only the fact of the request is kept, not its entries; the pass after the running refresh
    // works out for itself what is stale.
    if (refreshRunning_) {
        refreshQueued_ = true;
        co_return;
    }
    // Keeps the controller alive across the await, since the caller's own pointer may be gone
    // before the answer comes.
    auto self = shared_from_this();
    refreshRunning_ = true;
    try {
        CosIndexList copies;
        // Signing works on deep copies, so the records in the shared index stay as they are until
        // the answer is in.
        for (const auto& entry : entries) copies.push_back(entry->deepCopy());
        auto& client = *ref_.read(app::state::clientProvider);
        const auto signed_ = co_await refreshSectionMediaUrls(client, std::move(copies), nodeId, spectrumId_);
        // A refresh answered after a node switch writes nothing.
        if (mounted_ && node_ && node_->nodeId == nodeId) {
            // Applied to the present index and not to the one the refresh began with, so entries
            // added or removed during the wait stay added or removed.
            auto next = withSignedAddresses(mediaIndex_->value(), signed_);
            if (next != mediaIndex_->value()) mediaIndex_->set(std::move(next));
        }
    } catch (...) {
        // A failure is only logged and the old addresses stay. It causes no retry by itself;
        // another pass comes if a request was queued meanwhile or update() schedules one.
        qDebug().noquote() << QStringLiteral("[section-media] refreshSignedUrls(") + reason + QStringLiteral(") failed: ") +
                                  content::media::storedUploadErrorText(std::current_exception());
    }
    // Reached after success and failure alike, as the handler above swallows the error. Left set,
    // the flag would turn each later refresh into a queued one that nobody starts.
    refreshRunning_ = false;
    if (refreshQueued_ && mounted_ && node_) {
        refreshQueued_ = false;
        // Recomputed now, from the store as it is.
        pending_ = ref_.read(content::media::pendingMediaProvider).uploads;
        // The same filter as in update(), needed again because the store holds the uploads of
        // other nodes too.
        std::erase_if(pending_, [&](const auto& upload) {
            return upload.nodeId != node_->nodeId || upload.deltaType != protocol::models::DeltaType::introBody;
        });
        scheduleRefresh(staleEntries(mediaIndex_->value(), pendingKeys(), now()), QStringLiteral("queued-retry"),
                        node_->nodeId);
    }
}

// Lets the user choose a file, then records it as a pending upload, adds it to the index and puts
// its embed in the document. Answers true only when all three were done; a choice that ends
// neither ready, failed nor unsupported gives false without a message.
QCoro::Task<bool> SectionMediaIndexController::insertMedia(std::shared_ptr<platform::richtext::RichTextController> controller,
                                                           std::shared_ptr<app::dialogs::PageContext> page, bool isVideo) {
    using Outcome = actions::MediaInsertOutcome;
    auto self = shared_from_this();
    const auto outcome = co_await actions::prepareMediaInsert(actions::viewOf(page), isVideo);
    // The page may have been closed during the choice, so it is checked again for each message.
    const auto toast = [&](const QString& title, const QString& description = {}) {
        if (page && page->isShown()) page->toast(title, description);
    };
    if (outcome.kind == Outcome::Kind::failed) {
        toast(QStringLiteral("媒体选择出错"), content::media::storedUploadErrorText(outcome.error));
        co_return false;
    }
    if (outcome.kind == Outcome::Kind::unsupported) {
        toast(QStringLiteral("当前运行环境不支持媒体选择"));
        co_return false;
    }
    // The choice may have taken long, so the node, the view and the controller are checked again.
    // The media goes to the node that is current now, not the one at the start.
    if (outcome.kind != Outcome::Kind::ready || !node_ || !mounted_ || controller->isDisposed()) co_return false;
    auto records = actions::makeMediaInsertRecords(*outcome.file, {node_->nodeId, spectrumId_, std::nullopt, std::nullopt},
                                                   protocol::models::DeltaType::introBody);
    // Copied out before the upload record is moved into the store, as the embed still needs it.
    const QString embedUuid = records.upload.embedUuid;
    ref_.read(content::media::pendingMediaProvider.notifier())->addUpload(std::move(records.upload));
    auto next = mediaIndex_->value();
    next.push_back(std::move(records.indexEntry));
    mediaIndex_->set(std::move(next));
    // Comes last, so that the key is already in the store and the index when the document first
    // shows the embed.
    actions::insertPendingMediaEmbed(*controller, embedUuid, outcome.file->kind);
    co_return true;
}

// Sets the index once, however many entries are dropped, and also when none is.
void SectionMediaIndexController::setIndexWithout(const std::function<bool(const CosIndex&)>& drop) {
    CosIndexList kept;
    for (const auto& entry : mediaIndex_->value())
        if (!drop(*entry)) kept.push_back(entry);
    mediaIndex_->set(std::move(kept));
}

// Both places must forget the key: an upload left in the store would stay pending for media that
// is no longer in the index.
void SectionMediaIndexController::removePendingMedia(const QString& embedUuid) {
    ref_.read(content::media::pendingMediaProvider.notifier())->remove(embedUuid);
    removeMediaByKey(embedUuid);
}

void SectionMediaIndexController::removeMediaByKey(const QString& key) {
    setIndexWithout([&](const CosIndex& entry) { return entry.stringUuidKey() == key; });
}

void SectionMediaIndexController::removeMediaByCosUrl(const QString& url) {
    if (!url.startsWith(QStringLiteral("cos://"))) return;
    const QString rest = url.mid(6);
    const auto slash = rest.indexOf(u'/');
    if (slash <= 0 || slash == rest.size() - 1) return;
    removeMediaByKey(rest.mid(slash + 1));
}

void SectionMediaIndexController::removeMediaKeys(const QSet<QString>& keys) {
    setIndexWithout([&](const CosIndex& entry) { return keys.contains(entry.stringUuidKey()); });
}

// Adds without looking for keys already held, so a repeated key appears twice. Use mergeMedia()
// where that can happen.
void SectionMediaIndexController::appendMedia(const CosIndexList& entries) {
    auto next = mediaIndex_->value();
    next.insert(next.end(), entries.begin(), entries.end());
    mediaIndex_->set(std::move(next));
}

// An entry with a held key replaces it in place, so the order stays and new ones go to the end.
// Unlike mergeStoredIndex(), the incoming entry wins even when it has no address, and pending keys
// are not spared.
void SectionMediaIndexController::mergeMedia(const CosIndexList& entries) {
    auto merged = mediaIndex_->value();
    for (const auto& entry : entries) {
        const auto found = std::find_if(merged.begin(), merged.end(), [&](const auto& held) {
            return held->stringUuidKey() == entry->stringUuidKey();
        });
        if (found != merged.end())
            *found = entry;
        else
            merged.push_back(entry);
    }
    mediaIndex_->set(std::move(merged));
}

}  // namespace node_editor::section
