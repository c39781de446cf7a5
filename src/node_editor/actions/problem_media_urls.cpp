/*
 * Renews the signed URLs of a problem's media entries and puts them into its index. A refresh
 * collects the entries that need a new URL, requests them all, and then reads the target again
 * before publishing, because content, index and uploads can change during the awaits. Ownership
 * comes from the references in the stored document, which cosReferenceOwners reads. A busy flag
 * keeps refreshes of one refresher from overlapping.
 */
#include "node_editor/actions/problem_media_urls.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/format/media_references.h"
#include "content/media/pending_media_notifier.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <QSet>

#include <map>

namespace node_editor::actions {

namespace {

using protocol::models::CosIndex;
using protocol::models::Ptr;

// The key is taken by value so that it lives in the coroutine frame across the await, and it is
// returned with the URL so the caller can match the two. The client is only referenced and must
// outlive the request.
QCoro::Task<std::pair<QString, std::optional<QString>>> signedUrlOf(app::server::ServerClient& client,
                                                                   std::int64_t spectrumId, protocol::Uuid problemId,
                                                                   QString key) {
    auto url = co_await client.cos().getSpectrumContentSignedUrl(spectrumId, problemId, key,
                                                                  protocol::models::CosType::GET);
    co_return std::pair{key, std::move(url)};
}

}  // namespace

std::map<QString, QString> cosReferenceOwners(const QString& contentDocument) {
    try {
        auto json = platform::json::parse(contentDocument.toUtf8());
        // Accepts both an object with an "ops" member and the bare list of operations.
        return content::format::mediaOwnerIdsOfOps(json.is_object() && json.contains("ops") ? json["ops"] : json);
    } catch (...) {
        // Text that cannot be parsed gives no owners, so its entries are then judged by their URLs
        // alone.
        return {};
    }
}

QCoro::Task<> ProblemMediaUrlRefresher::refreshProblemMediaUrls(std::optional<protocol::Uuid> problemContentId) {
    if (busy_) co_return;
    // Set before the first await, so a call arriving while this one is suspended sees it.
    busy_ = true;
    try {
        auto target = target_.lock();
        // These early exits throw instead of returning, because busy_ is cleared only after the
        // catch block.
        if (!target || !target->isLoaded()) throw std::runtime_error("no problem");
        auto contentId = target->place().problemContentId;
        if (!contentId && !problemContentId) throw std::runtime_error("no content id");
        // The target's own id wins; the id passed in is adopted only when the target has none.
        if (!contentId) {
            target->adoptContentId(*problemContentId);
            contentId = problemContentId;
        }
        const auto index = target->mediaIndex();
        if (index.empty()) throw std::runtime_error("no media");
        QSet<QString> pending;
        for (const auto& upload : ref_.read(content::media::pendingMediaProvider).uploads) pending.insert(upload.embedUuid);
        const auto owners = target->mediaOwners();
        const QDateTime now = platform::async::clock().currentDateTime().toUTC();
        const QString owner = contentId->toString();
        std::vector<QCoro::Task<std::pair<QString, std::optional<QString>>>> requests;
        auto& client = *ref_.read(app::state::clientProvider);
        const auto spectrumId = target->place().spectrumId;
        for (const auto& entry : index) {
            const QString& key = entry->stringUuidKey();
            if (pending.contains(key)) continue;
            const auto found = owners.find(key);
            // True when the document names another content as owner: a reference under content A,
            // seen while B is edited, is signed again under B. A key the document does not mention
            // is not foreign.
            const bool foreign = found != owners.end() && found->second != owner;
            const bool missing = !entry->stringUrl() || entry->stringUrl()->isEmpty();
            // The missing test comes first, so the URL is dereferenced only when there is one.
            if (missing || foreign || content::format::signedUrlNeedsRefresh(*entry->stringUrl(), now))
                requests.push_back(signedUrlOf(client, spectrumId, *contentId, key));
        }
        std::map<QString, QString> urls;
        // The requests were all created above and a QCoro task starts at once, so they overlap;
        // only the results are gathered in order. If one throws, nothing from this round is
        // published.
        for (auto& request : requests) {
            auto [key, url] = co_await request;
            if (url && !url->isEmpty()) urls[key] = *url;
        }
        target = target_.lock();
        // The content is re-read: it may be gone or another one by now.
        if (target && target->isLoaded() && target->place().problemContentId == contentId && !urls.empty()) {
            // An upload may have started during the awaits, so the pending set is built again and
            // those entries keep their URL.
            QSet<QString> stillPending;
            for (const auto& upload : ref_.read(content::media::pendingMediaProvider).uploads)
                stillPending.insert(upload.embedUuid);
            bool changed = false;
            CosIndexList next;
            // The current index is walked, not the copy from the start, so entries added or
            // removed in the meantime are respected.
            for (const auto& entry : target->mediaIndex()) {
                const auto found = urls.find(entry->stringUuidKey());
                if (found != urls.end() && !stillPending.contains(found->first) && entry->stringUrl() != found->second) {
                    next.push_back(entry->copyWith({.stringUrl = found->second}));
                    changed = true;
                } else {
                    next.push_back(entry);
                }
            }
            if (changed) target->publishMediaIndex(std::move(next));
        }
    } catch (...) {
        // Silent: the next trigger tries again.
    }
    // Every path past the guard at the top arrives here, including the failures swallowed above.
    busy_ = false;
}

}  // namespace node_editor::actions
