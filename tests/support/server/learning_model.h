#pragma once

#include "protocol/models/learning.h"
#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class LearningProgressStore;
class TestServer;
struct RecordedRequest;

// The server's side of learning for the stand-in: the readers' accesses
// (each an access id, a reader and a published snapshot), and per access
// the walk it steers. It chooses the next node (depth first for learning,
// breadth first for challenge), checks each understanding against the node
// it last put in front of the reader, allows or refuses drill-downs (at
// most 3 deep), keeps the review schedule of weak nodes and counts the
// learning credit (20 to start). Nodes and problems reach the reader only
// by random opaque tokens. Every call answers for the caller the
// authorization names; another reader's access is "学习题谱不存在或无权访问".
// The progress (tokens included) is kept per access in a SQLite file,
// written once per call that reaches an access; without a file, in memory.
class LearningModel {
public:
    struct Options {
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        // The SQLite file of the progress; empty: in memory.
        QString databasePath;
    };

    LearningModel(AccountModel& accounts, Options options);
    ~LearningModel();

    void install(TestServer& server);

    // --- Seeding and the control page's actions ---
    // A reader's access to a published snapshot; its progress starts empty.
    void addAccess(std::int64_t accessId, const QString& readerAuthUserId,
                   protocol::models::Ptr<protocol::models::Spectrum> published);
    void cancelAccess(std::int64_t accessId);
    // An id no access has had in this run, cancelled ones included, so that
    // a new access never takes the stored progress of a cancelled one.
    [[nodiscard]] std::int64_t nextAccessId() const { return std::max<std::int64_t>(100'000, highestAccessId_ + 1); }
    [[nodiscard]] std::vector<std::int64_t> accessIds() const;
    [[nodiscard]] QString spectrumNameOf(std::int64_t accessId) const;
    [[nodiscard]] QString readerOf(std::int64_t accessId) const;
    void setDegradeLevel(std::int64_t accessId, protocol::models::DegradeLevel level);
    [[nodiscard]] protocol::models::DegradeLevel degradeLevelOf(std::int64_t accessId) const;
    void addCredits(std::int64_t accessId, std::int64_t amount);
    [[nodiscard]] std::int64_t creditsOf(std::int64_t accessId) const;
    // Every scheduled review falls due now.
    void makeAllReviewsDue(std::int64_t accessId);
    // Progress, drafts, reviews, challenge and credit start over.
    void clearProgress(std::int64_t accessId);
    // Every problem node counts as challenged, so that challenge mode has
    // nothing left and offers its reset.
    void completeChallenge(std::int64_t accessId);
    // The reader's accesses of a spectrum read its new published content (a
    // demo put back to its standard) and their node progress starts over on
    // it; the visits stay. How many accesses that was.
    int restartOnNewContent(const QString& readerAuthUserId, std::int64_t spectrumId,
                            protocol::models::Ptr<protocol::models::Spectrum> published);

    // What the analytics read of one access: its reader and spectrum, how far
    // the reader got, and when they came (each visit a span of calls at most
    // 30 minutes apart) and drilled down, in milliseconds since the epoch.
    struct AccessFigures {
        std::int64_t accessId = 0;
        QString reader;
        std::int64_t spectrumId = 0;
        QString spectrumName;
        int learnedCount = 0;
        int learnableCount = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> visits;
        std::vector<std::int64_t> drillDowns;
    };
    [[nodiscard]] std::vector<AccessFigures> figures() const;
    // Seeding a reader's history: the first `learnedCount` learnable nodes
    // learned, each reviewed in a visit, and the given visits and drills.
    // Only an access without stored progress takes it, so a restart keeps
    // what the reader did since.
    void seedHistory(std::int64_t accessId, int learnedCount,
                     std::vector<std::pair<std::int64_t, std::int64_t>> visits, std::vector<std::int64_t> drillDowns);
    // What the author's analytics show of one access: the reader's copy,
    // the status of every node the reader reached, the node in front of the
    // reader and each drill-down edge with its count.
    struct DrillEdge {
        protocol::Uuid parent;
        protocol::Uuid child;
        std::int64_t count = 0;
    };
    struct AccessDetail {
        std::int64_t accessId = 0;
        QString reader;
        protocol::models::Ptr<protocol::models::Spectrum> spectrum;
        std::vector<protocol::models::Ptr<protocol::models::LearningStatus>> statuses;
        std::optional<protocol::Uuid> current;
        std::vector<DrillEdge> drillEdges;
    };
    [[nodiscard]] std::optional<AccessDetail> detailOf(std::int64_t accessId) const;
    // The readers' accesses cancelled since the start, per spectrum id.
    [[nodiscard]] int cancelledCount(std::int64_t spectrumId) const;

    [[nodiscard]] static QString notFoundMessage() { return QStringLiteral("学习题谱不存在或无权访问"); }

    // --- Read-only previews of an access's nodes, as its reader gets them;
    // they move nothing of the walk and count no visit. The reader's own
    // calls ("viewerLearning"/"viewerProblem") answer through these; the
    // author's analytics ask them for the readers of the author's product.
    [[nodiscard]] Response previewNode(std::int64_t accessId, const protocol::Uuid& nodeId) const;
    [[nodiscard]] Response previewProblem(std::int64_t accessId, const QString& problemToken) const;
    [[nodiscard]] Response previewFlow(std::int64_t accessId, const QString& problemToken) const;
    // The published spectrum an access reads; none for an unknown access.
    [[nodiscard]] std::optional<std::int64_t> spectrumIdOf(std::int64_t accessId) const;

private:
    struct Access;

    Access* accessFor(const RecordedRequest& request, std::int64_t accessId);
    // The caller's own access without counting a visit; none for another's.
    [[nodiscard]] const Access* readerPreviewAccess(const RecordedRequest& request, std::int64_t accessId) const;
    // Writes the progress of the access the last call reached.
    void saveTouched();
    void save(const Access& access);
    Access* accessById(std::int64_t accessId) const;
    [[nodiscard]] std::int64_t nowMs() const;

    Response tokenized(const RecordedRequest& request, std::int64_t accessId, bool breadthFirst);
    Response nodeByToken(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                         protocol::models::TraversalMode traversal, protocol::models::LearningMode mode);
    Response understand(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                        protocol::models::TraversalMode traversal, protocol::models::UnderstandType type,
                        std::int64_t problemIndex, bool isLastProblem);
    Response draft(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                   protocol::models::UnderstandType type, std::int64_t problemIndex, bool isLastProblem);
    Response presented(const RecordedRequest& request, const QString& token, std::int64_t accessId);
    Response resetChallenge(const RecordedRequest& request, std::int64_t accessId);
    Response problem(const RecordedRequest& request, const QString& token, std::int64_t accessId);
    Response answer(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                    protocol::models::LearningMode mode);
    Response reviewStack(const RecordedRequest& request, std::int64_t accessId);
    Response completeReview(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                            protocol::models::UnderstandType type, std::int64_t problemIndex, bool isLastProblem);
    Response accesses(const RecordedRequest& request);
    Response learningSpectrum(const RecordedRequest& request, std::int64_t accessId);

    AccountModel& accounts_;
    Options options_;
    std::map<std::int64_t, std::unique_ptr<Access>> accesses_;
    std::unique_ptr<LearningProgressStore> store_;
    Access* touched_ = nullptr;
    std::map<std::int64_t, int> cancelledBySpectrum_;
    std::int64_t highestAccessId_ = 0;
};

}  // namespace testing_support
