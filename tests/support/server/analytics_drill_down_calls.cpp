// The author's drill-downs into one product and one reader, computed on
// every call from the readers' learning copies in the LearningModel.
#include "protocol/models/analytics.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/server/account_model.h"
#include "support/server/analytics_model.h"
#include "support/server/analytics_own_products.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QByteArray>

#include <algorithm>
#include <set>

namespace testing_support {

using namespace protocol::models;
using protocol::Uuid;

namespace {

// In milliseconds, like the epoch times it is compared with: 86,400,000 a day, so the 7 * kDay
// windows below span 604,800,000.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

// The status is 400 whatever the error type, even for NotFoundError, so a client tells refusals
// apart by errorType and message, not by the HTTP status.
Response refused(const QString& message, ErrorType type) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

// An id that does not exist and one that belongs to another author get this same answer, so the
// reply does not reveal which it was.
Response productNotFound() { return refused(QStringLiteral("题谱不存在或无权访问"), ErrorType::NotFoundError); }

// A reader's node in review terms, against `now`.
struct NodeState {
    // A default entry means no trace of the node. The three review flags are set only together
    // with comprehended, and one status sets exactly one of them.
    bool reached = false;
    bool comprehended = false;
    bool inCycle = false;
    bool due = false;
    bool overdue = false;
};

// Merges three traces of a reader: learning statuses, the current node and drill-down edges. A
// node with none of them has no entry in the map, so callers must treat a missing key as all flags
// false.
std::map<Uuid, NodeState> nodeStatesOf(const LearningModel::AccessDetail& detail, std::int64_t now) {
    std::map<Uuid, NodeState> states;
    for (const auto& status : detail.statuses) {
        auto& state = states[status->nodeId()];
        state.reached = true;
        // A status that is not yet comprehended counts as reached only; its review time is not
        // looked at.
        if (!status->dfsComprehended()) continue;
        state.comprehended = true;
        const auto next = status->nextReviewTime();
        // A comprehended node without a review time gets now + 1, which lands it in the cycle and
        // never in due. Otherwise a time later than now is in cycle, a time from now back to
        // exactly one day ago is due, and anything older is overdue: 3 hours late is due, 25 hours
        // late is overdue.
        const std::int64_t at = next ? next->millisecondsSinceEpoch() : now + 1;
        if (at > now) state.inCycle = true;
        else if (at < now - kDay) state.overdue = true;
        else state.due = true;
    }
    // The current node may have no status yet. Where it has one, operator[] finds the existing
    // entry and the review flags set above stay as they are.
    if (detail.current) states[*detail.current].reached = true;
    // Only the child end of an edge is marked here; the parent needs a trace of its own to count
    // as reached.
    for (const auto& edge : detail.drillEdges) states[edge.child].reached = true;
    return states;
}

// Keeps the order of the spectrum's node list, which becomes the row order in nodeReviewAgg().
std::vector<Uuid> problemNodesOf(const Spectrum& spectrum) {
    std::vector<Uuid> ids;
    for (const auto& node : spectrum.nodes())
        if (node->kind() == ServerNodeKind::problem) ids.push_back(node->id());
    return ids;
}

// The cursor names the last access id of the page before; the reader
// treats it as opaque text.
QString cursorAfter(std::int64_t accessId) {
    // Access id 7 becomes the text "after:7" before encoding. The URL alphabet of Base64 avoids
    // "+" and "/", which have a meaning of their own in a query string. accessAfterCursor() must
    // be changed along with this format.
    return QString::fromLatin1(QByteArray("after:" + QByteArray::number(accessId)).toBase64(QByteArray::Base64UrlEncoding));
}

// The inverse of cursorAfter(). A wrong prefix, or a rest that is empty or not a number, gives
// nullopt, which students() turns into a refusal instead of starting again from the first page.
std::optional<std::int64_t> accessAfterCursor(const QString& cursor) {
    const auto decoded = QByteArray::fromBase64(cursor.toLatin1(), QByteArray::Base64UrlEncoding);
    if (!decoded.startsWith("after:")) return std::nullopt;
    bool ok = false;
    // 6 is the length of the "after:" prefix.
    const auto id = decoded.mid(6).toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

}  // namespace

// The handlers capture this, so the model must stay alive and at the same address for as long as
// the server can call them.
void AnalyticsModel::installDrillDowns(TestServer& server) {
    auto& table = server.endpoints();
    table.authorAnalytics.getSpectrumNodeReviewAgg = [this](const RecordedRequest& request, std::int64_t productId) {
        return nodeReviewAgg(request, productId);
    };
    table.authorAnalytics.getSpectrumStudents = [this](const RecordedRequest& request, std::int64_t productId,
                                                      std::int64_t limit, const std::optional<QString>& cursor) {
        return students(request, productId, limit, cursor);
    };
    table.authorAnalytics.getSpectrumStudentDetail = [this](const RecordedRequest& request, std::int64_t productId,
                                                           std::int64_t learningSpectrumId) {
        return studentDetail(request, productId, learningSpectrumId);
    };
    // Unlike the three handlers above, this one is keyed by spectrum id, not product id, so
    // drillDownStats() makes its own ownership check.
    table.spectrumProduct.getDrillDownStats = [this](const RecordedRequest& request, std::int64_t spectrumId) {
        return drillDownStats(request, spectrumId);
    };
}

namespace {

// The caller's product of that id, or none.
std::optional<analytics_detail::OwnProduct> productOf(SpectrumModel& spectra, const QString& owner,
                                                      std::int64_t productId) {
    // The search runs over the owner's products alone, which makes this lookup the access check as
    // well: another author's product id simply is not found.
    for (auto& product : analytics_detail::ownProducts(spectra, owner))
        if (product.id == productId) return product;
    return std::nullopt;
}

// The details of the product's readers, by access id.
std::vector<LearningModel::AccessDetail> readersOf(const LearningModel& learning, std::int64_t spectrumId) {
    // The result keeps the order of figures(). students() pages by comparing access ids, so it
    // depends on that order being ascending. An access without a detail is left out, and so out of
    // the reader totals too.
    std::vector<LearningModel::AccessDetail> readers;
    for (const auto& figures : learning.figures())
        if (figures.spectrumId == spectrumId)
            if (auto detail = learning.detailOf(figures.accessId)) readers.push_back(std::move(*detail));
    return readers;
}

}  // namespace

// Turns the per-reader node states into one row per problem node. The caller's sign-in is checked
// before the product, as in the other handlers here.
Response AnalyticsModel::nodeReviewAgg(const RecordedRequest& request, std::int64_t productId) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const auto product = productOf(spectra_, user->authUserId, productId);
    if (!product) return productNotFound();
    const auto readers = readersOf(learning_, product->spectrumId);
    // Read once, so that all readers are judged against the same instant and the reply's
    // timestamps match it.
    const std::int64_t now = nowMs();
    std::vector<Ptr<SpectrumNodeReviewAggRow>> rows;
    std::int64_t problemCount = 0;
    // Without readers there is no learning copy to take nodes from, so the reply has no rows and a
    // problemNodeCount of 0.
    if (!readers.empty()) {
        std::vector<std::map<Uuid, NodeState>> states;
        for (const auto& reader : readers) states.push_back(nodeStatesOf(reader, now));
        // The first reader's copy decides which problem nodes get a row and in what order; the
        // other readers' states are only looked up by those ids.
        const auto problems = problemNodesOf(*readers.front().spectrum);
        problemCount = std::int64_t(problems.size());
        for (const auto& id : problems) {
            std::int64_t inCycle = 0, comprehended = 0, reached = 0, due = 0, overdue = 0;
            for (const auto& reader : states) {
                const auto found = reader.find(id);
                // A reader with no trace of the node adds nothing, but the row is still written,
                // with zeros if nobody reached it.
                if (found == reader.end()) continue;
                // Each flag adds 0 or 1. With three readers, one due, one in cycle and one who
                // only reached the node, the row reads reached 3, comprehended 2, inCycle 1, due
                // 1, overdue 0.
                inCycle += found->second.inCycle;
                comprehended += found->second.comprehended;
                reached += found->second.reached;
                due += found->second.due;
                overdue += found->second.overdue;
            }
            rows.push_back(SpectrumNodeReviewAggRow::create({.nodeId = id,
                                                             .inCycleCount = inCycle,
                                                             .comprehendedCount = comprehended,
                                                             .reachedCount = reached,
                                                             .dueCount = due,
                                                             .overdueCount = overdue}));
        }
    }
    const auto at = protocol::Timestamp::fromMillisecondsSinceEpoch(now);
    return recordReply(*SpectrumNodeReviewAgg::create({.asOf = at,
                                                       .calculatedAt = at,
                                                       .readerCount = std::int64_t(readers.size()),
                                                       .problemNodeCount = problemCount,
                                                       .nodes = std::move(rows)}));
}

namespace {

// The node counts cover problem nodes only. As long as a copy holds one status per node, inCycle,
// due and overdue add up to mastered.
struct ReaderFigures {
    QString viewerId;
    QString displayName;
    std::optional<protocol::Timestamp> lastActiveAt;
    std::int64_t visits7d = 0;
    std::int64_t drillDowns7d = 0;
    std::int64_t mastered = 0;
    std::int64_t inCycle = 0;
    std::int64_t total = 0;
    std::int64_t due = 0;
    std::int64_t overdue = 0;
};

// Shared by students() and studentDetail(), so a reader shows the same numbers in the list and in
// the detail. It joins the account, the access's activity times and the node states of the
// learning copy.
ReaderFigures figuresOf(const AccountModel& accounts, const LearningModel& learning,
                        const LearningModel::AccessDetail& detail, std::int64_t now) {
    ReaderFigures figures;
    // displayName stays empty when there is no account, or when the account has neither a name nor
    // an 11-character phone number. The mask keeps the first 3 and last 4 characters and hides the
    // 4 between.
    if (const auto* reader = accounts.findUser([&](const auto& user) { return user.authUserId == detail.reader; })) {
        figures.viewerId = reader->viewerId.value_or(reader->authUserId);
        // A reader who never set a name shows as the masked phone number.
        if (reader->userName && !reader->userName->trimmed().isEmpty()) figures.displayName = *reader->userName;
        else if (reader->phone && reader->phone->size() == 11)
            figures.displayName = reader->phone->left(3) + QStringLiteral("****") + reader->phone->right(4);
    } else {
        figures.viewerId = detail.reader;
    }
    // Visit and drill-down times come from figures(), not from the detail, so the access is looked
    // up again by its id.
    for (const auto& access : learning.figures()) {
        if (access.accessId != detail.accessId) continue;
        for (const auto& [from, to] : access.visits) {
            if (!figures.lastActiveAt || to > figures.lastActiveAt->millisecondsSinceEpoch())
                figures.lastActiveAt = protocol::Timestamp::fromMillisecondsSinceEpoch(to);
            // A visit counts by its end: one that began 8 days ago and ended 6 days ago is inside
            // the week. The boundary itself is included.
            figures.visits7d += to >= now - 7 * kDay ? 1 : 0;
        }
        for (const auto at : access.drillDowns) figures.drillDowns7d += at >= now - 7 * kDay ? 1 : 0;
    }
    // The total comes from the reader's own copy and includes problems never reached. The set is
    // there for the membership test below.
    const auto problems = problemNodesOf(*detail.spectrum);
    const std::set<Uuid> problemSet(problems.begin(), problems.end());
    figures.total = std::int64_t(problems.size());
    for (const auto& [id, state] : nodeStatesOf(detail, now)) {
        // States also exist for nodes of other kinds; counting those could push mastered above
        // total.
        if (!problemSet.contains(id)) continue;
        figures.mastered += state.comprehended;
        figures.inCycle += state.inCycle;
        figures.due += state.due;
        figures.overdue += state.overdue;
    }
    return figures;
}

}  // namespace

Response AnalyticsModel::students(const RecordedRequest& request, std::int64_t productId, std::int64_t limit,
                                  const std::optional<QString>& cursor) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const auto product = productOf(spectra_, user->authUserId, productId);
    if (!product) return productNotFound();
    // The lower bound matters beyond validation: with a limit of 0 the loop would stop on an empty
    // page with more set, and page.back() below would be undefined.
    if (limit < 1 || limit > 200) return refused(QStringLiteral("每页条数无效"), ErrorType::InvalidOperationError);
    std::optional<std::int64_t> after;
    if (cursor) {
        after = accessAfterCursor(*cursor);
        if (!after) return refused(QStringLiteral("分页游标无效"), ErrorType::InvalidOperationError);
    }
    const auto readers = readersOf(learning_, product->spectrumId);
    const std::int64_t now = nowMs();
    std::vector<Ptr<SpectrumStudentSummary>> page;
    bool more = false;
    for (const auto& reader : readers) {
        if (after && reader.accessId <= *after) continue;
        // Checked before adding, so more is set only when a further reader really exists. With
        // readers 3, 5, 9 and limit 2, the first page holds 3 and 5 with a cursor after 5; the
        // second holds 9 and has no cursor.
        if (std::int64_t(page.size()) == limit) {
            more = true;
            break;
        }
        const auto figures = figuresOf(accounts_, learning_, reader, now);
        page.push_back(SpectrumStudentSummary::create({.viewerId = Uuid::parse(figures.viewerId),
                                                       .learningSpectrumId = reader.accessId,
                                                       .displayName = figures.displayName,
                                                       .lastActiveAt = figures.lastActiveAt,
                                                       .visits7d = figures.visits7d,
                                                       .drillDowns7d = figures.drillDowns7d,
                                                       .masteredNodeCount = figures.mastered,
                                                       .inReviewCycleNodeCount = figures.inCycle,
                                                       .totalProblemNodeCount = figures.total,
                                                       .dueNodeCount = figures.due,
                                                       .overdueNodeCount = figures.overdue,
                                                       .isAnomalousLearning = anomalous_.contains(reader.reader)}));
    }
    std::optional<QString> next;
    // Must run before the reply below, which moves page away.
    if (more) next = cursorAfter(page.back()->learningSpectrumId());
    // totalAuthorizedStudents counts all the product's readers, whatever the page or cursor.
    return recordReply(*SpectrumStudentsOverview::create({.students = std::move(page),
                                                          .totalAuthorizedStudents = std::int64_t(readers.size()),
                                                          .hasMore = more,
                                                          .nextCursor = next}));
}

Response AnalyticsModel::studentDetail(const RecordedRequest& request, std::int64_t productId,
                                       std::int64_t learningSpectrumId) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const auto product = productOf(spectra_, user->authUserId, productId);
    if (!product) return productNotFound();
    const auto detail = learning_.detailOf(learningSpectrumId);
    // detailOf() looks up by access id alone, so this ties the copy to the caller's product. An
    // access to another spectrum gets the same answer as one that does not exist.
    if (!detail || detail->spectrum->id().value_or(0) != product->spectrumId)
        return refused(LearningModel::notFoundMessage(), ErrorType::NotFoundError);
    const std::int64_t now = nowMs();
    const auto figures = figuresOf(accounts_, learning_, *detail, now);
    std::vector<Ptr<DrillDownEdgeCount>> edges;
    for (const auto& edge : detail->drillEdges)
        edges.push_back(DrillDownEdgeCount::create({.parentNodeId = edge.parent, .childNodeId = edge.child, .count = edge.count}));
    // Highest count first; std::sort leaves the order of equal counts open.
    std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a->count() > b->count(); });
    // Answers seen: one per learned problem reviewed this week.
    std::int64_t answers = 0;
    // Counts statuses, not review events: a node reviewed three times this week adds one, and a
    // status without a last review time adds none.
    for (const auto& status : detail->statuses)
        if (status->lastReviewTime() && status->lastReviewTime()->millisecondsSinceEpoch() >= now - 7 * kDay) ++answers;
    // The learning copy as the reader holds it, under the access id, so the author receives the
    // statuses themselves beside the figures derived from them.
    const auto copy = LearningSpectrum::create({.id = detail->accessId,
                                                .authUserId = Uuid::parse(detail->reader),
                                                .spectrumId = product->spectrumId,
                                                .spectrum = detail->spectrum,
                                                .learningStatuses = detail->statuses,
                                                .userMemoryFactor = 1.0});
    return recordReply(*SpectrumStudentDetail::create({.viewerId = Uuid::parse(figures.viewerId),
                                                       .learningSpectrumId = detail->accessId,
                                                       .displayName = figures.displayName,
                                                       .lastActiveAt = figures.lastActiveAt,
                                                       .visits7d = figures.visits7d,
                                                       .drillDowns7d = figures.drillDowns7d,
                                                       .answerViews7d = answers,
                                                       .masteredNodeCount = figures.mastered,
                                                       .inReviewCycleNodeCount = figures.inCycle,
                                                       .totalProblemNodeCount = figures.total,
                                                       .dueNodeCount = figures.due,
                                                       .overdueNodeCount = figures.overdue,
                                                       .isAnomalousLearning = anomalous_.contains(detail->reader),
                                                       .drillStats = DrillDownStats::create({.edges = std::move(edges)}),
                                                       .learningSpectrum = copy}));
}

Response AnalyticsModel::drillDownStats(const RecordedRequest& request, std::int64_t spectrumId) const {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    // The request names a spectrum, so it is enough that one of the caller's products is built on
    // it.
    bool own = false;
    for (const auto& product : analytics_detail::ownProducts(spectra_, user->authUserId)) own |= product.spectrumId == spectrumId;
    if (!own) return productNotFound();
    // Sums the same parent and child pair over all readers: counts of 3 and 4 from two readers
    // become one edge of 7.
    std::map<std::pair<Uuid, Uuid>, std::int64_t> counts;
    for (const auto& reader : readersOf(learning_, spectrumId))
        for (const auto& edge : reader.drillEdges) counts[{edge.parent, edge.child}] += edge.count;
    // The map yields the edges in order of their id pair, and the stable sort keeps that order
    // among equal counts, so the same data gives the same reply each time.
    std::vector<Ptr<DrillDownEdgeCount>> edges;
    for (const auto& [edge, count] : counts)
        edges.push_back(DrillDownEdgeCount::create({.parentNodeId = edge.first, .childNodeId = edge.second, .count = count}));
    // The hottest first, as the server ranks them.
    std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a->count() > b->count(); });
    return recordReply(*DrillDownStats::create({.edges = std::move(edges)}));
}

}  // namespace testing_support
