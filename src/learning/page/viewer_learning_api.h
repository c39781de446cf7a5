/*
 * Declares a thin, typed front over the server client for the learning page. Every call returns a
 * QCoro task that the notifier awaits, and the object holds just a reference to the client. The
 * methods are grouped by the generated caller that serves them, so a new endpoint belongs under
 * the matching group and needs a forwarding body in the source file.
 */
#pragma once

#include "protocol/models/learning.h"
#include "protocol/models/people.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace app::server {
// A declaration is enough for the reference member, so users of this header need not include the
// server client.
class ServerClient;
}

namespace learning::page {

namespace models = protocol::models;

// The learning page's only way to the server: one typed call per method of
// the reader's endpoints, over the generated callers. Made afresh for each
// use from the notifier's client; it keeps no state.
class ViewerLearningApi {
public:
    // Binds to the client without owning it; the client must outlive this object. explicit stops a
    // client from turning silently into an api object.
    explicit ViewerLearningApi(app::server::ServerClient& client) : client_(client) {}

    // viewerLearning
    [[nodiscard]] QCoro::Task<models::Ptr<models::ViewerLearningResponse>> getLearningSpectrumTokenized(
        std::int64_t learningSpectrumId) const;
    // The nodiscard mark makes the compiler warn when a task is dropped, which would lose both the
    // reply and any exception.
    [[nodiscard]] QCoro::Task<models::Ptr<models::ViewerLearningResponse>> getNodeByToken(
        const QString& nodeToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
        models::LearningMode mode) const;
    [[nodiscard]] QCoro::Task<models::Ptr<models::UnderstandResponse>> recordUnderstand(
        const QString& nodeToken, std::int64_t learningSpectrumId, models::LearningMode mode,
        models::TraversalMode traversalMode, std::int64_t dwellTimeMs, models::UnderstandType understandType,
        std::int64_t problemIndex, bool isLastProblem) const;
    [[nodiscard]] QCoro::Task<models::Ptr<models::SaveNodeEvaluationDraftResponse>> saveNodeEvaluationDraft(
        const QString& nodeToken, std::int64_t learningSpectrumId, models::UnderstandType understandType,
        std::int64_t problemIndex, bool isLastProblem) const;
    // An empty task still has to be awaited, because a failure shows up only as an exception
    // there.
    [[nodiscard]] QCoro::Task<> markDirectoryPresented(const QString& nodeToken, std::int64_t learningSpectrumId) const;
    [[nodiscard]] QCoro::Task<models::Ptr<models::ViewerLearningResponse>> getChallengeModeBFS(
        std::int64_t learningSpectrumId) const;
    [[nodiscard]] QCoro::Task<std::int64_t> resetChallengeModeProgress(std::int64_t learningSpectrumId) const;

    // viewerProblem
    [[nodiscard]] QCoro::Task<models::Ptr<models::ViewerProblemContent>> getProblemByToken(
        const QString& problemToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
        models::LearningMode mode) const;
    // Spends credits when the reply says so, unlike getProblemByToken with the same parameters.
    [[nodiscard]] QCoro::Task<models::Ptr<models::ShowAnswerResponse>> showAnswer(
        const QString& problemToken, std::int64_t learningSpectrumId, models::TraversalMode traversalMode,
        models::LearningMode mode) const;

    // viewerReview
    [[nodiscard]] QCoro::Task<models::Ptr<models::ReviewStack>> getReviewStack(std::int64_t learningSpectrumId) const;
    [[nodiscard]] QCoro::Task<models::Ptr<models::CompleteReviewResponse>> completeReview(
        const QString& nodeToken, std::int64_t learningSpectrumId, models::UnderstandType understandType,
        std::int64_t problemIndex, bool isLastProblem) const;

    // viewerAccess
    [[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::LearningSpectrum>>> getAccesses() const;
    [[nodiscard]] QCoro::Task<models::Ptr<models::LearningSpectrum>> getLearningSpectrum(
        std::int64_t learningSpectrumId) const;

private:
    // A reference member rules out assignment. It also lets the const methods call non-const
    // members of the client, since const does not reach through a reference.
    app::server::ServerClient& client_;
};

}  // namespace learning::page
