/*
 * Signs a problem's stored media again so that its addresses can be read. Indexes that need a new
 * address are collected while their requests start, then the answers are awaited in that order and
 * written into a copy of the media list. The problem passed in is never changed; the caller gets
 * it back as it is or a copy with new content.
 */
#include "node_editor/content/problem_media_signing.h"

#include "app/server/server_client.h"

#include <exception>
#include <vector>

namespace node_editor {

namespace {

namespace models = protocol::models;

// `key` is taken by value so that it lives in the coroutine's frame during the request; `client`
// is only a reference and must outlive it.
QCoro::Task<std::optional<QString>> signedUrlOf(app::server::ServerClient& client, std::int64_t spectrumId,
                                                protocol::Uuid contentId, QString key) {
    co_return co_await client.cos().getSpectrumContentSignedUrl(spectrumId, contentId, key, models::CosType::GET);
}

}  // namespace

QCoro::Task<ProblemPtr> withFreshMediaUrls(app::server::ServerClient& client, QSet<QString> pendingKeys,
                                           std::int64_t spectrumId, ProblemPtr problem) {
    const auto content = problem->content();
    if (!content || !content->id() || content->cosIndexes().empty()) co_return problem;
    auto media = content->cosIndexes();
    std::vector<std::size_t> asked;
    std::vector<QCoro::Task<std::optional<QString>>> requests;
    for (std::size_t i = 0; i < media.size(); ++i) {
        if (!media[i] || pendingKeys.contains(media[i]->stringUuidKey())) continue;
        // Keeps the media index of each request, as skipped entries shift the two lists: with
        // entry 1 of three pending, `asked` is {0, 2} and requests[1] belongs to media[2].
        asked.push_back(i);
        requests.push_back(signedUrlOf(client, spectrumId, *content->id(), media[i]->stringUuidKey()));
    }
    if (requests.empty()) co_return problem;
    // All are under way; each is awaited, so the first failure fails the whole.
    std::exception_ptr failure;
    for (std::size_t n = 0; n < requests.size(); ++n) {
        try {
            // No address in the answer keeps the stored one.
            const auto url = co_await requests[n];
            if (url && !url->isEmpty()) media[asked[n]] = media[asked[n]]->copyWith({.stringUrl = *url});
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    co_return problem->copyWith({.content = content->copyWith({.cosIndexes = std::move(media)})});
}

}  // namespace node_editor
