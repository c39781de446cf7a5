/*
 * Answers the learning, challenge, problem and review endpoints of a test server from a map of
 * accesses, one reader's progress through one spectrum, kept in memory and optionally written to a
 * database. install() puts the handlers into the server's endpoint table. A guarded handler gets
 * its access from accessFor(), which checks the owner and notes the access in touched_; once the
 * handler returns, the guard saves that access. The walk through a spectrum rests on three pieces
 * of shared state: current, the node the reader is on; named, the nodes the server has offered
 * next; and drills, the open detours to return from. Previews read the same state without marking
 * it. Methods that set up or change an access outside a request save it themselves.
 */
#include "support/server/learning_model.h"

#include "support/server/account_model.h"
#include "support/server/learning_access_state.h"
#include "support/server/learning_progress_store.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <algorithm>
#include <QDateTime>

namespace testing_support {

using namespace protocol::models;
using protocol::Uuid;

// store_ is built from options_, not from the moved-from parameter, so options_ has to be declared
// before store_ in the class. An empty databasePath leaves store_ null, and progress then lives in
// memory alone.
LearningModel::LearningModel(AccountModel& accounts, Options options)
    : accounts_(accounts), options_(std::move(options)),
      store_(options_.databasePath.isEmpty() ? nullptr
                                             : std::make_unique<LearningProgressStore>(options_.databasePath)) {}

// Defaulted here, where Access and LearningProgressStore are complete types, as unique_ptr needs
// in order to delete them.
LearningModel::~LearningModel() = default;

// Milliseconds since the epoch. A clock given in the options wins over the system clock, so due
// times, visits and drill times all follow it.
std::int64_t LearningModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// Takes over any progress stored under accessId, else starts empty. published must not be null:
// other methods read through access->spectrum without a check.
void LearningModel::addAccess(std::int64_t accessId, const QString& readerAuthUserId, Ptr<Spectrum> published) {
    auto access = std::make_unique<Access>();
    access->id = accessId;
    access->reader = readerAuthUserId;
    access->spectrum = std::move(published);
    access->index();
    // No store and no stored progress both end in nullopt and leave the new access empty. load()
    // stands outside the try, so an exception from it reaches the caller; one from restore() does
    // not.
    if (const auto stored = store_ ? store_->load(accessId) : std::nullopt) {
        try {
            access->restore(*stored);
        } catch (const std::exception&) {
            // A progress that does not read starts over rather than half.
            access->clear();
        }
    }
    // An access already held under this id is destroyed and replaced, so pointers to it from
    // accessById() end here.
    accesses_[accessId] = std::move(access);
    highestAccessId_ = std::max(highestAccessId_, accessId);
}

// Writes the whole state of the access as JSON. Without a store it does nothing, so callers need
// not ask whether there is one.
void LearningModel::save(const Access& access) {
    if (store_) store_->save(access.id, access.toJson());
}

// touched_ is still null when a handler refused before finding an access, and then nothing is
// written. Clearing it keeps the pointer from outliving the request.
void LearningModel::saveTouched() {
    if (touched_) save(*touched_);
    touched_ = nullptr;
}

// The count is raised before the erase because the spectrum id is read from the access. An unknown
// id counts nothing, and a spectrum without an id is counted under 0. Stored progress is not
// deleted, so a later addAccess() with the same id asks the store for it again.
void LearningModel::cancelAccess(std::int64_t accessId) {
    if (const auto* access = accessById(accessId)) ++cancelledBySpectrum_[access->spectrum->id().value_or(0)];
    accesses_.erase(accessId);
}

int LearningModel::cancelledCount(std::int64_t spectrumId) const {
    const auto found = cancelledBySpectrum_.find(spectrumId);
    return found == cancelledBySpectrum_.end() ? 0 : found->second;
}

// learnedCount is measured against dfsOrder, the same list seedHistory() fills from, so
// learnableCount is the length of that list and not the number of all nodes.
std::vector<LearningModel::AccessFigures> LearningModel::figures() const {
    std::vector<AccessFigures> all;
    for (const auto& [id, access] : accesses_)
        all.push_back({.accessId = id,
                       .reader = access->reader,
                       .spectrumId = access->spectrum->id().value_or(0),
                       .spectrumName = access->spectrum->spectrumName(),
                       .learnedCount = int(access->learned.size()),
                       .learnableCount = int(access->dfsOrder.size()),
                       .visits = access->visits,
                       .drillDowns = access->drillTimes});
    return all;
}

// Gives an access an invented past: learned nodes, reviews, drills and visits. The values come
// from indexes and the access id rather than from chance, so the same input at the same time gives
// the same history. An unknown access is left alone, and so is one marked restored, whose real
// progress this would overwrite.
void LearningModel::seedHistory(std::int64_t accessId, int learnedCount,
                                std::vector<std::pair<std::int64_t, std::int64_t>> visits,
                                std::vector<std::int64_t> drillDowns) {
    auto* access = accessById(accessId);
    if (!access || access->restored) return;
    const auto now = nowMs();
    // Clamped at both ends: with 12 nodes in dfsOrder, -3 becomes 0 and 50 becomes 12. The max has
    // to come before the cast, since a negative int turned into size_t would be huge.
    const auto count = std::min<std::size_t>(std::size_t(std::max(learnedCount, 0)), access->dfsOrder.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& node = access->dfsOrder[i];
        access->learned.insert(node);
        // Reviewed in the visit it fell into; the next reviews spread over
        // the four states an author sees: ahead, due today, overdue by days.
        const auto at = visits.empty() ? now : visits[i % visits.size()].second;
        // Cycles by index: node 0 is wrong, node 1 good, node 2 easy, node 3 wrong again.
        const auto type = i % 3 == 0 ? UnderstandType::wrong : i % 3 == 1 ? UnderstandType::good : UnderstandType::easy;
        access->schedule(node, type, at);
        // schedule() has just set a due time from the answer; the lines below replace it. For
        // access 7, node 0 has spread 3 and is due in 2 hours, node 1 has spread 0 and is due in 2
        // days, node 2 has spread 1 and is 3 hours overdue, and node 3 has spread 2 and is 5 days
        // overdue.
        const auto spread = std::int64_t(i + std::size_t(accessId)) % 4;
        access->reviews[node].due = spread == 0   ? now + (1 + std::int64_t(i) % 5) * kDay
                                    : spread == 1 ? now - (1 + std::int64_t(i) % 20) * 60 * kMinute
                                    : spread == 2 ? now - (2 + std::int64_t(i) % 9) * kDay
                                                  : now + (2 + std::int64_t(i) % 30) * 60 * kMinute;
    }
    // Each drill from a learned node: to the problem before it (which its
    // flow refers to) or over to its section.
    for (std::size_t d = 0; d < drillDowns.size() && count > 0; ++d) {
        // The loop condition count > 0 keeps this modulo from dividing by zero. With 12 learned
        // nodes and access 7, drills 0, 1 and 2 start from nodes 7, 0 and 5.
        const auto& from = access->dfsOrder[(d * 5 + std::size_t(accessId)) % count];
        const auto parent = access->parentOf(from);
        const auto step = std::find(access->dfsOrder.begin(), access->dfsOrder.end(), from);
        // Every third drill goes to the parent, and so does one from the first node, which has
        // nothing before it. In the example above, node 7 leads to node 6, while nodes 0 and 5
        // lead to their parents.
        const bool toSection = d % 3 == 2 || step == access->dfsOrder.begin();
        // A node without a parent falls through to the node before it. The first node without a
        // parent gets no edge at all, so the edge counts can add up to less than the number of
        // drill times.
        if (toSection && parent) ++access->drillEdges[{from, *parent}];
        else if (step != access->dfsOrder.begin()) ++access->drillEdges[{from, *std::prev(step)}];
    }
    // Moved last, since the loops above still read both vectors. They replace what the access held
    // rather than adding to it.
    access->visits = std::move(visits);
    access->drillTimes = std::move(drillDowns);
    save(*access);
}

// Statuses are worked out at the time of the call, so the result is a snapshot and does not follow
// later progress.
std::optional<LearningModel::AccessDetail> LearningModel::detailOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    if (!access) return std::nullopt;
    AccessDetail detail{.accessId = accessId,
                        .reader = access->reader,
                        .spectrum = access->spectrum,
                        .statuses = access->learningStatuses(),
                        .current = access->current};
    // Here parent is the node a drill started from and child the node it went to. This is not the
    // tree of the spectrum: a drill from a problem over to its section has the problem as parent.
    for (const auto& [edge, count] : access->drillEdges)
        detail.drillEdges.push_back({.parent = edge.first, .child = edge.second, .count = count});
    return detail;
}

std::vector<std::int64_t> LearningModel::accessIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, access] : accesses_) ids.push_back(id);
    return ids;
}

// Hands out a mutable Access even from a const model. The pointer holds until that access is
// cancelled, added again or restarted; adding other accesses does not move it, since the map holds
// unique_ptrs.
LearningModel::Access* LearningModel::accessById(std::int64_t accessId) const {
    const auto found = accesses_.find(accessId);
    return found == accesses_.end() ? nullptr : found->second.get();
}

QString LearningModel::spectrumNameOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    return access ? access->spectrum->spectrumName() : QString();
}

QString LearningModel::readerOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    return access ? access->reader : QString();
}

void LearningModel::setDegradeLevel(std::int64_t accessId, DegradeLevel level) {
    if (auto* access = accessById(accessId)) {
        access->degrade = level;
        save(*access);
    }
}

// An unknown access reads as normal, so this cannot tell whether the access exists.
DegradeLevel LearningModel::degradeLevelOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    return access ? access->degrade : DegradeLevel::normal;
}

// The amount is added as given, so a negative one lowers the balance that answer() charges
// against.
void LearningModel::addCredits(std::int64_t accessId, std::int64_t amount) {
    if (auto* access = accessById(accessId)) {
        access->credits += amount;
        save(*access);
    }
}

std::int64_t LearningModel::creditsOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    return access ? access->credits : 0;
}

// The minimum only pulls due times forward: a review due tomorrow becomes due now, while one due
// yesterday keeps its older time. Emptying reviewedThisPass also lets a wrong answer lead back to
// a parent that was already reviewed in the running pass.
void LearningModel::makeAllReviewsDue(std::int64_t accessId) {
    if (auto* access = accessById(accessId)) {
        for (auto& [id, review] : access->reviews) review.due = std::min(review.due, nowMs());
        access->reviewedThisPass.clear();
        save(*access);
    }
}

// The cleared state is saved at once, so that adding the access again does not bring the old
// progress back from the store.
void LearningModel::clearProgress(std::int64_t accessId) {
    if (auto* access = accessById(accessId)) {
        access->clear();
        save(*access);
    }
}

// Only problems are marked; sections and directories stay out of challenged. Calling it twice
// changes nothing, as ids already in the set are kept once.
void LearningModel::completeChallenge(std::int64_t accessId) {
    if (auto* access = accessById(accessId)) {
        for (const auto& [id, node] : access->nodes)
            if (node->kind() == ServerNodeKind::problem) access->challenged.insert(id);
        save(*access);
    }
}

// Replaces every access this reader has to the spectrum with a new one on the published content
// and returns how many there were. Id, reader, degrade level, visits and drill times carry over.
// Learned nodes, reviews, drill edges and credits are not copied and start at the defaults of a
// new Access.
int LearningModel::restartOnNewContent(const QString& readerAuthUserId, std::int64_t spectrumId,
                                       Ptr<Spectrum> published) {
    int restarted = 0;
    for (auto& [id, access] : accesses_) {
        if (access->reader != readerAuthUserId || access->spectrum->id().value_or(0) != spectrumId) continue;
        auto fresh = std::make_unique<Access>();
        fresh->id = id;
        fresh->reader = access->reader;
        // Copied, not moved, because a further matching access in the loop needs the same content.
        fresh->spectrum = published;
        fresh->degrade = access->degrade;
        fresh->visits = std::move(access->visits);
        fresh->drillTimes = std::move(access->drillTimes);
        fresh->index();
        // Has to come before the assignment below, which destroys the old access. Otherwise
        // saveTouched() would write through a dangling pointer when the restart happens during a
        // request.
        if (touched_ == access.get()) touched_ = nullptr;
        access = std::move(fresh);
        save(*access);
        ++restarted;
    }
    return restarted;
}

// Returns null alike for an unknown caller, an unknown access and another reader's access, so
// handlers give the same not-found answer for the last two. On success it marks the access for
// saving and notes the call, even if the handler then refuses, so a refused request on one's own
// access is still written.
LearningModel::Access* LearningModel::accessFor(const RecordedRequest& request, std::int64_t accessId) {
    const auto* user = accounts_.callerOf(request.authorization());
    auto* access = accessById(accessId);
    if (!user || !access || access->reader != user->authUserId) return nullptr;
    touched_ = access;
    access->noteCall(nowMs());
    return access;
}

// The same ownership test as accessFor(), but it neither sets touched_ nor calls noteCall(), so a
// preview leaves no trace in visits or in the store.
const LearningModel::Access* LearningModel::readerPreviewAccess(const RecordedRequest& request,
                                                               std::int64_t accessId) const {
    const auto* user = accounts_.callerOf(request.authorization());
    const auto* access = accessById(accessId);
    return user && access && access->reader == user->authUserId ? access : nullptr;
}

// nullopt means there is no such access, while 0 means that its spectrum has no id.
std::optional<std::int64_t> LearningModel::spectrumIdOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    if (!access) return std::nullopt;
    return access->spectrum->id().value_or(0);
}

// Does not ask who is calling: the preview endpoints check ownership with readerPreviewAccess()
// first. It takes a node id, where the learning endpoints take a token.
Response LearningModel::previewNode(std::int64_t accessId, const Uuid& nodeId) const {
    const auto* access = accessById(accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodes.contains(nodeId)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    return recordReply(access->view(nodeId));
}

Response LearningModel::previewProblem(std::int64_t accessId, const QString& token) const {
    const auto* access = accessById(accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->problemOfToken.find(token);
    if (found == access->problemOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    // A problem token stands for a node and a position in that node's problems(), since one node
    // can hold several.
    const auto [nodeId, index] = found->second;
    const auto& content = access->nodes.at(nodeId)->problems()[std::size_t(index)]->content();
    return recordReply(ViewerProblemContent::create(
        {.problemToken = token,
         .contentDelta = content ? access->readerContent(content, content->content()) : plainDelta(QString()),
         .finalAnswerDelta = content ? access->readerContent(content, content->answer()) : plainDelta(QString()),
         .hasDetailedAnswer = access->flowOf(nodeId, index) != nullptr}));
}

Response LearningModel::previewFlow(std::int64_t accessId, const QString& token) const {
    const auto* access = accessById(accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->problemOfToken.find(token);
    if (found == access->problemOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    const auto flow = access->readerFlow(access->flowOf(found->second.first, found->second.second));
    // A known problem with no flow to show is answered with JSON null and not refused; refusals
    // are kept for an unknown access or token.
    if (!flow) return Response::json(nullptr);
    return recordReply(flow);
}

// The handlers capture this, so the model must outlive their use by the server.
void LearningModel::install(TestServer& server) {
    auto& table = server.endpoints();
    const auto signedIn = [this](const RecordedRequest& request) {
        return accounts_.callerOf(request.authorization()) != nullptr;
    };
    // Every handler first refuses a caller without an accepted key.
    // The progress the call reached is written before the answer goes.
    const auto guard = [this, signedIn](auto handler) {
        return [this, signedIn, handler](const RecordedRequest& request, auto&&... args) {
            if (!signedIn(request)) return AccountModel::notSignedIn();
            // A handler that throws skips saveTouched(), so a pointer from an earlier request
            // could still be here. Without the reset, a request that touches no access might save
            // that one.
            touched_ = nullptr;
            auto response = handler(request, args...);
            saveTouched();
            return response;
        };
    };
    // accesses() never goes through accessFor(), so touched_ stays null and listing writes
    // nothing.
    table.viewerAccess.getAccesses = guard([this](const RecordedRequest& request) { return accesses(request); });
    table.viewerAccess.getLearningSpectrum =
        guard([this](const RecordedRequest& request, std::int64_t id) { return learningSpectrum(request, id); });
    // This endpoint and the challenge one below share tokenized(); the flag alone picks the order
    // of the walk and which kind of progress counts as open.
    table.viewerLearning.getLearningSpectrumTokenized =
        guard([this](const RecordedRequest& request, std::int64_t id) { return tokenized(request, id, false); });
    table.viewerLearning.getChallengeModeBFS =
        guard([this](const RecordedRequest& request, std::int64_t id) { return tokenized(request, id, true); });
    table.viewerLearning.getNodeByToken = guard([this](const RecordedRequest& request, const QString& token,
                                                       std::int64_t id, TraversalMode traversal, LearningMode mode) {
        return nodeByToken(request, token, id, traversal, mode);
    });
    // The learning mode and the unnamed number are dropped here. Whether an answer counts as
    // learned or as challenged depends on the traversal alone.
    table.viewerLearning.recordUnderstand =
        guard([this](const RecordedRequest& request, const QString& token, std::int64_t id, LearningMode,
                     TraversalMode traversal, std::int64_t, UnderstandType type, std::int64_t index, bool last) {
            return understand(request, token, id, traversal, type, index, last);
        });
    table.viewerLearning.saveNodeEvaluationDraft =
        guard([this](const RecordedRequest& request, const QString& token, std::int64_t id, UnderstandType type,
                     std::int64_t index, bool last) { return draft(request, token, id, type, index, last); });
    table.viewerLearning.markDirectoryPresented = guard(
        [this](const RecordedRequest& request, const QString& token, std::int64_t id) { return presented(request, token, id); });
    table.viewerLearning.resetChallengeModeProgress =
        guard([this](const RecordedRequest& request, std::int64_t id) { return resetChallenge(request, id); });
    table.viewerProblem.getProblemByToken = guard([this](const RecordedRequest& request, const QString& token,
                                                         std::int64_t id, TraversalMode, LearningMode) {
        return problem(request, token, id);
    });
    table.viewerProblem.showAnswer = guard([this](const RecordedRequest& request, const QString& token, std::int64_t id,
                                                  TraversalMode, LearningMode mode) { return answer(request, token, id, mode); });
    // Previews answer the caller's own access only, and write nothing.
    const auto ownPreview = [this](auto answer) {
        return [this, answer](const RecordedRequest& request, auto&&... args) -> Response {
            if (!accounts_.callerOf(request.authorization())) return AccountModel::notSignedIn();
            return answer(request, args...);
        };
    };
    const auto previewOfNode = ownPreview([this](const RecordedRequest& request, std::int64_t id, const Uuid& nodeId) {
        if (!readerPreviewAccess(request, id)) return refusal(notFoundMessage(), ErrorType::NotFoundError);
        return previewNode(id, nodeId);
    });
    table.viewerLearning.getSectionPreviewNode = previewOfNode;
    table.viewerLearning.getProblemPreviewNode = previewOfNode;
    table.viewerProblem.getPreviewProblemByToken =
        ownPreview([this](const RecordedRequest& request, const QString& token, std::int64_t id) {
            if (!readerPreviewAccess(request, id)) return refusal(notFoundMessage(), ErrorType::NotFoundError);
            return previewProblem(id, token);
        });
    table.viewerProblem.getPreviewSolutionFlowByProblemToken =
        ownPreview([this](const RecordedRequest& request, const QString& token, std::int64_t id) {
            if (!readerPreviewAccess(request, id)) return refusal(notFoundMessage(), ErrorType::NotFoundError);
            return previewFlow(id, token);
        });
    // Even fetching the stack changes state, as it starts a new pass, so it runs under guard and
    // not as a preview.
    table.viewerReview.getReviewStack =
        guard([this](const RecordedRequest& request, std::int64_t id) { return reviewStack(request, id); });
    table.viewerReview.completeReview =
        guard([this](const RecordedRequest& request, const QString& token, std::int64_t id, UnderstandType type,
                     std::int64_t index, bool last) { return completeReview(request, token, id, type, index, last); });
}

// Relies on guard having turned away callers who are not signed in, since user is read without a
// null check. Each entry carries the spectrum's name, description and image with empty node lists;
// learningSpectrum() delivers the content.
Response LearningModel::accesses(const RecordedRequest& request) {
    const auto* user = accounts_.callerOf(request.authorization());
    Json list = Json::array();
    for (const auto& [id, access] : accesses_) {
        if (access->reader != user->authUserId) continue;
        const auto& spectrum = access->spectrum;
        list.push_back(LearningSpectrum::create(
                           {.id = id,
                            .authUserId = Uuid::parse(access->reader),
                            .spectrumId = spectrum->id().value_or(0),
                            .spectrum = Spectrum::create({.id = spectrum->id(),
                                                          .spectrumName = spectrum->spectrumName(),
                                                          .description = spectrum->description(),
                                                          .themeImage = spectrum->themeImage(),
                                                          .nodes = std::vector<Ptr<ServerNode>>{},
                                                          .rootNodeOrder = std::vector<Uuid>{}}),
                            .userMemoryFactor = 1.0})
                           ->toJson());
    }
    return Response::json(list);
}

Response LearningModel::learningSpectrum(const RecordedRequest& request, std::int64_t accessId) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    return recordReply(LearningSpectrum::create({.id = accessId,
                                                 .authUserId = Uuid::parse(access->reader),
                                                 .spectrumId = access->spectrum->id().value_or(0),
                                                 .spectrum = access->spectrum,
                                                 .learningStatuses = access->learningStatuses(),
                                                 .userMemoryFactor = 1.0}));
}

// Starts or resumes a walk at the first open node. When nothing is open, it clears current and
// answers JSON null.
Response LearningModel::tokenized(const RecordedRequest& request, std::int64_t accessId, bool breadthFirst) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    // Open drills belong to the earlier walk. If they stayed, understand() would jump back into it
    // instead of going on from the node found here.
    access->drills.clear();
    const auto next = access->firstOpen(breadthFirst);
    if (!next) {
        access->current.reset();
        return Response::json(nullptr);
    }
    access->current = *next;
    // Replaces the whole set, so a node named earlier and not fetched yet counts as a drill if it
    // is asked for now. This node stays named although it is already current, so fetching it by
    // token is no drill.
    access->named = {*next};
    return recordReply(access->front(*next, true));
}

// Whether a fetch is a step or a drill is decided by named alone. A named node is served before
// the degrade level is looked at, so a locked reader can still open what the server offered.
// Anything else passes the drill checks in order: level, kind of node, current position, depth.
Response LearningModel::nodeByToken(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                    TraversalMode, LearningMode mode) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->nodeOfToken.find(token);
    if (found == access->nodeOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    const Uuid id = found->second;
    if (access->named.contains(id)) {
        // A name is used up by its first fetch.
        access->named.erase(id);
        access->current = id;
        return recordReply(access->front(id, false));
    }
    // A node the server did not name: a drill from the current node.
    const auto level = access->degrade;
    if (level == DegradeLevel::locked || level == DegradeLevel::banned) return blocked();
    if (level == DegradeLevel::depthLimit)
        return refusal(QStringLiteral("下钻功能受限"), ErrorType::RiskControlBlockedError);
    const auto kind = access->nodes.at(id)->kind();
    if (kind == ServerNodeKind::directory)
        return refusal(QStringLiteral("目录不可下钻"), ErrorType::InvalidOperationError);
    if (kind == ServerNodeKind::section) {
        // Read over the page: the reader does not move.
        return recordReply(access->front(id, false));
    }
    // A drill needs a node to return to, which is the first half of the pair pushed below.
    // Sections were answered above because they need none.
    if (!access->current) return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    // Tested before the push, so at most kMaxDrillDepth drills are open at once.
    if (int(access->drills.size()) >= kMaxDrillDepth)
        return refusal(QStringLiteral("下钻层级已达上限"), ErrorType::RiskControlBlockedError);
    // drills is the way back and shrinks as drills end; drillEdges and drillTimes are the lasting
    // record. All of this must come before current is overwritten, as both pairs start from the
    // node being left.
    access->drills.emplace_back(*access->current, id);
    ++access->drillEdges[{*access->current, id}];
    access->drillTimes.push_back(nowMs());
    access->current = id;
    Q_UNUSED(mode);
    return recordReply(access->front(id, false));
}

// Records an answer on the current node, pays for it and picks the next node. The checks all come
// first, so a refused answer changes no learned nodes, reviews or credits. current stays where it
// is until nodeByToken() fetches the node named here.
Response LearningModel::understand(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                   TraversalMode traversal, UnderstandType type, std::int64_t problemIndex,
                                   bool isLastProblem) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodeOfToken.contains(token)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    if (access->degrade == DegradeLevel::locked || access->degrade == DegradeLevel::banned) return blocked();
    // Stops an answer sent from a stale page, for instance after another call has moved the reader
    // on.
    if (!access->matchesCurrent(token, problemIndex, isLastProblem))
        return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    const Uuid id = access->nodeOfToken.at(token);
    const bool breadthFirst = traversal == TraversalMode::bfs;
    (breadthFirst ? access->challenged : access->learned).insert(id);
    access->schedule(id, type, nowMs());
    std::int64_t earned = earnedFor(type);
    std::optional<QString> proof;
    // Proof and bonus belong to the learning walk alone. When the answer closes a directory, its
    // title becomes the proof and kClosedLoopBonus is added to what the answer itself earned.
    if (!breadthFirst)
        if (const auto directory = access->closedDirectory(id); directory) {
            proof = access->nodes.at(*directory)->title();
            earned += kClosedLoopBonus;
        }
    access->credits += earned;

    std::optional<Uuid> next;
    UnderstandJumpType jump = UnderstandJumpType::none;
    // Say the reader drilled from A to B, so drills holds (A, B). If B's next sibling is C,
    // answering B names C as a peer and the pair becomes (A, C). If C has no next sibling,
    // answering it names A with a parent jump and the pair is popped.
    if (!access->drills.empty() && !breadthFirst) {
        // The walk inside a drill ends at a node a drill started from (a
        // drill into an earlier sibling): that node is gone back to by the
        // parent jump, to the problem the reader left, never walked into as
        // a peer or past.
        auto sibling = access->nextSibling(id);
        // All open drills are tested, not just the innermost. With (A, B) and (B, D) open, a
        // sibling A after D is dropped too, and the reader first goes back to B.
        if (sibling && std::any_of(access->drills.begin(), access->drills.end(),
                                   [&](const auto& drill) { return drill.first == *sibling; }))
            sibling.reset();
        if (sibling) {
            next = sibling;
            jump = UnderstandJumpType::peer;
            access->drills.back().second = *sibling;
        } else {
            next = access->drills.back().first;
            jump = UnderstandJumpType::parent;
            access->drills.pop_back();
        }
    } else if (const auto open = access->firstOpen(breadthFirst)) {
        // Two nodes without a parent also compare equal here, so moving between them is a peer
        // jump.
        next = open;
        jump = access->parentOf(*open) == access->parentOf(id) ? UnderstandJumpType::peer : UnderstandJumpType::parent;
    }
    if (next) {
        access->named = {*next};
    } else {
        // Nothing is left to walk, and the response carries jump type none and no token.
        access->current.reset();
    }
    const auto gate = next ? access->pendingGate(*next) : std::nullopt;
    return recordReply(UnderstandResponse::create({.jumpType = jump,
                                                   .nextNodeToken = next ? std::optional(access->tokenOfNode.at(*next)) : std::nullopt,
                                                   .creditsEarned = earned,
                                                   .proofCompleted = proof,
                                                   .totalCredits = access->credits,
                                                   .understandType = type,
                                                   .pendingDirectoryGate = gate ? access->view(*gate) : nullptr}));
}

// Stores nothing of the draft. A draft that does not match the current position is not refused but
// answered with accepted set to false, and the version is 1 each time.
Response LearningModel::draft(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                              UnderstandType, std::int64_t problemIndex, bool isLastProblem) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodeOfToken.contains(token)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    return recordReply(SaveNodeEvaluationDraftResponse::create(
        {.accepted = access->matchesCurrent(token, problemIndex, isLastProblem),
         .draftUpdatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(nowMs()),
         .draftVersion = 1}));
}

// Presenting the same directory twice has no further effect, since presentedDirectories is a set.
Response LearningModel::presented(const RecordedRequest& request, const QString& token, std::int64_t accessId) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->nodeOfToken.find(token);
    if (found == access->nodeOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    access->presentedDirectories.insert(found->second);
    return Response::json(nullptr);
}

Response LearningModel::resetChallenge(const RecordedRequest& request, std::int64_t accessId) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    // Taken before the clear, because the answer is the number of nodes reset. Learned nodes,
    // reviews and credits stay as they are.
    const auto cleared = std::int64_t(access->challenged.size());
    access->challenged.clear();
    return Response::json(cleared);
}

// Gives the same content as previewProblem(), but through accessFor(), so the call is noted and
// saved. hasDetailedAnswer only tells that a flow exists; getting it goes through answer(), which
// may charge for it.
Response LearningModel::problem(const RecordedRequest& request, const QString& token, std::int64_t accessId) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->problemOfToken.find(token);
    if (found == access->problemOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    const auto [nodeId, index] = found->second;
    const auto& content = access->nodes.at(nodeId)->problems()[std::size_t(index)]->content();
    return recordReply(ViewerProblemContent::create(
        {.problemToken = token,
         .contentDelta = content ? access->readerContent(content, content->content()) : plainDelta(QString()),
         .finalAnswerDelta = content ? access->readerContent(content, content->answer()) : plainDelta(QString()),
         .hasDetailedAnswer = access->flowOf(nodeId, index) != nullptr}));
}

// Shows the answer flow and charges for it at most once per problem. The degrade level is checked
// first, so a limited, locked or banned reader is refused even an answer already paid for.
Response LearningModel::answer(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                               LearningMode mode) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->problemOfToken.find(token);
    if (found == access->problemOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    const auto level = access->degrade;
    if (level == DegradeLevel::locked || level == DegradeLevel::banned) return blocked();
    if (level == DegradeLevel::limited)
        return refusal(QStringLiteral("查看解析暂不可用"), ErrorType::RiskControlBlockedError);
    // Outside learn mode, or for a token already in paidAnswers, the cost stays 0. The first look
    // in learn mode costs kAnswerCost, or twice that at priceUp.
    std::int64_t cost = 0;
    if (mode == LearningMode::learn && !access->paidAnswers.contains(token))
        cost = level == DegradeLevel::priceUp ? 2 * kAnswerCost : kAnswerCost;
    // A balance equal to the cost is enough and ends at 0.
    if (cost > access->credits) return refusal(QStringLiteral("学习信用不足"), ErrorType::InsufficientCreditsError);
    access->credits -= cost;
    // Inserted even when the cost was 0, so an answer first seen in another mode is free in learn
    // mode later.
    access->paidAnswers.insert(token);
    const auto [nodeId, index] = found->second;
    return recordReply(ShowAnswerResponse::create(
        {.answerFlow = access->readerFlow(access->flowOf(nodeId, index)), .creditsConsumed = cost,
         .remainingCredits = access->credits}));
}

Response LearningModel::reviewStack(const RecordedRequest& request, std::int64_t accessId) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    // A new pass.
    access->reviewedThisPass.clear();
    access->drills.clear();
    std::vector<Ptr<ReviewStackItem>> items;
    for (const auto& id : access->dueReviews(nowMs())) items.push_back(access->reviewItem(id));
    // Only the first item is named; completeReview() names the following ones as the pass goes on.
    // An empty stack leaves named unchanged.
    if (!items.empty()) access->named = {access->nodeOfToken.at(items.front()->nodeToken())};
    // Counted before items is moved into the response, after which its size could not be relied
    // on. The estimate is two minutes an item, so 5 items give 10.
    const auto count = std::int64_t(items.size());
    return recordReply(ReviewStack::create(
        {.items = std::move(items), .totalCount = count, .completedCount = 0, .estimatedTotalMinutes = 2 * count}));
}

// Records a review and picks what follows: the parent problem after a wrong answer, else the first
// due review, else nothing. Unlike understand(), it pays no credits and adds nothing to learned.
Response LearningModel::completeReview(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                       UnderstandType type, std::int64_t problemIndex, bool isLastProblem) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodeOfToken.contains(token)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    if (access->degrade == DegradeLevel::locked || access->degrade == DegradeLevel::banned) return blocked();
    if (!access->matchesCurrent(token, problemIndex, isLastProblem))
        return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    const Uuid id = access->nodeOfToken.at(token);
    // One reading of the clock serves the schedule, the due list and the reported next time, so
    // they cannot disagree.
    const auto now = nowMs();
    access->schedule(id, type, now);
    access->reviewedThisPass.insert(id);
    const bool wrong = type == UnderstandType::wrong;
    // After a wrong answer the flow is given free of charge: neither credits nor paidAnswers
    // change. After any other answer it is null.
    const auto grant = wrong ? access->readerFlow(access->firstFlowOf(id)) : nullptr;
    const auto parent = access->parentOf(id);
    // The parent must be a problem the reader has learned and not yet reviewed in this pass. The
    // last condition keeps several wrong children from sending the reader back to the same parent
    // again and again.
    const bool backToParent = wrong && parent && access->nodes.at(*parent)->kind() == ServerNodeKind::problem &&
                              access->learned.contains(*parent) && !access->reviewedThisPass.contains(*parent);
    // Built after schedule() and the insert into reviewedThisPass, so that it reflects the review
    // just completed.
    const auto due = access->dueReviews(now);
    Ptr<ReviewStackItem> nextItem;
    std::optional<QString> nextToken;
    // The parent is sent as a bare token and a due review as a whole item, never both.
    // remainingCount is the number of due reviews in either case, so it does not tell which jump
    // was taken; jumpType does.
    if (backToParent) {
        nextToken = access->tokenOfNode.at(*parent);
        access->named = {*parent};
    } else if (!due.empty()) {
        nextItem = access->reviewItem(due.front());
        access->named = {due.front()};
    } else {
        // With nothing due, item and token both stay empty and the jump type is still nextInStack,
        // so the end of a pass shows in remainingCount being 0.
        access->current.reset();
    }
    return recordReply(CompleteReviewResponse::create(
        {.nextReviewTime = protocol::Timestamp::fromMillisecondsSinceEpoch(now + dueAfter(type)),
         .propagatedNodesCount = 0,
         .nextReviewItem = nextItem,
         .remainingCount = std::int64_t(due.size()),
         .nextNodeToken = nextToken,
         .jumpType = backToParent ? ReviewJumpType::backToParent : ReviewJumpType::nextInStack,
         .wrongGrantAnswerFlow = grant}));
}

}  // namespace testing_support
