/*
 * Indexes a published spectrum by node id, derives two learning orders from it, and combines these
 * with one reader's progress to build what that reader is sent. `spectrum` has to be set before
 * `index()`, which fills the lookups and issues random tokens; `restore()` comes after it and puts
 * the stored tokens and progress in their place. Progress is mostly kept by node id, while the
 * reader's views name nodes by token, so the token maps link the two. `toJson()` and `restore()`
 * have to agree on keys and array positions.
 */
#pragma once

// The learning model's state of one access: the published tree it walks,
// the tokens that name its nodes and problems, the reader's progress and its
// stored form. Included by learning_model.cpp only.
#include "content/format/node_reference_embed.h"
#include "content/format/stored_json.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/people.h"
#include "protocol/models/solution_flow.h"
#include "protocol/timestamp.h"
#include "protocol/wire_enum.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"

#include <QRandomGenerator>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <unordered_map>

namespace testing_support {

namespace learning_model_detail {

using namespace protocol::models;
using protocol::Uuid;

inline constexpr std::int64_t kStartCredits = 20;
inline constexpr std::int64_t kAnswerCost = 2;
inline constexpr std::int64_t kClosedLoopBonus = 5;
inline constexpr int kMaxDrillDepth = 3;
inline constexpr std::int64_t kMinute = 60'000;
// Times and spans here are in milliseconds: 24 * 60 * 60'000 = 86'400'000.
inline constexpr std::int64_t kDay = 24 * 60 * kMinute;

inline const QString kProgressChanged = QStringLiteral("学习进度已变化，请重新进入");
inline const QString kUnknownToken = QStringLiteral("节点不存在或已失效");

// Each refusal built here has status 400; the error type is what tells them apart.
inline Response refusal(const QString& message, ErrorType type) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

inline Response blocked() { return refusal(QStringLiteral("账号已受限"), ErrorType::AccountBlockedError); }

// An empty text means there is nothing to tell; `front()` then leaves the message out.
inline QString degradeMessageOf(DegradeLevel level) {
    switch (level) {
    case DegradeLevel::normal: return {};
    case DegradeLevel::priceUp: return QStringLiteral("查看解析的信用消耗已加倍");
    case DegradeLevel::limited: return QStringLiteral("查看解析暂不可用");
    case DegradeLevel::depthLimit: return QStringLiteral("下钻暂不可用");
    case DegradeLevel::locked: return QStringLiteral("账号已锁定");
    case DegradeLevel::banned: return QStringLiteral("账号已封禁");
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return {};
}

// Even `wrong` earns 1, so each of the three outcomes earns something.
inline std::int64_t earnedFor(UnderstandType type) {
    switch (type) {
    case UnderstandType::easy: return 3;
    case UnderstandType::good: return 2;
    case UnderstandType::wrong: return 1;
    }
    return 0;
}

// The delay that `schedule()` adds to the present time. With 0 for `wrong`, the node is due at
// once, because `dueReviews()` also takes a due time equal to now.
inline std::int64_t dueAfter(UnderstandType type) {
    switch (type) {
    case UnderstandType::easy: return kDay;
    case UnderstandType::good: return 10 * kMinute;
    case UnderstandType::wrong: return 0;
    }
    return 0;
}

// Two random 64-bit numbers in base 36, at most 13 digits each, so a token has up to 26 characters
// and no fixed length. It is not derived from the node, which is why the maps are needed to
// resolve it.
inline QString opaqueToken() {
    return QString::number(QRandomGenerator::global()->generate64(), 36) +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Wraps the text as a delta with a single insert. The added newline ends the last line, as a delta
// document needs, so an empty text still gives a valid one: {"ops":[{"insert":"\n"}]}.
inline QString plainDelta(const QString& text) {
    return QString::fromStdString(
        platform::json::encode(Json::object({{"ops", Json::array({Json::object({{"insert", (text + u'\n').toStdString()}})})}})));
}


}  // namespace learning_model_detail

using namespace learning_model_detail;

// After `index()` each id in `nodes` also has an entry in `tokenOfNode` and `problemTokens`, even
// a directory. The many `.at()` lookups below rely on this, so whatever changes one of these maps
// must keep the others in step.
struct LearningModel::Access {
    std::int64_t id = 0;
    QString reader;
    Ptr<Spectrum> spectrum;

    // The published tree.
    std::unordered_map<Uuid, Ptr<ServerNode>> nodes;
    // From child to parent; a root has no entry.
    std::unordered_map<Uuid, Uuid> parents;
    // Keyed by the flow's `scopeRefId`, which is looked up with the text form of a problem's
    // content id.
    std::unordered_map<QString, Ptr<SolutionFlow>> flowsByContent;
    std::vector<Uuid> dfsOrder;  // learnable nodes
    std::vector<Uuid> bfsOrder;  // learnable nodes

    // Tokens, kept with the progress.
    std::unordered_map<QString, Uuid> nodeOfToken;
    // The reverse of `nodeOfToken`; both have to change together.
    std::unordered_map<Uuid, QString> tokenOfNode;
    // The node and the index of the problem within it.
    std::unordered_map<QString, std::pair<Uuid, int>> problemOfToken;
    // In the order of the node's problems: element i names problem i.
    std::unordered_map<Uuid, std::vector<QString>> problemTokens;

    // Progress.
    std::set<Uuid> learned;
    // Does for the breadth-first order what `learned` does for the depth-first one; see
    // `firstOpen()`.
    std::set<Uuid> challenged;
    std::set<Uuid> presentedDirectories;
    // Holds tokens, not node ids, so the entries mean something only as long as the tokens they
    // name are kept.
    std::set<QString> paidAnswers;
    // The node an answer has to name to be accepted by `matchesCurrent()`.
    std::optional<Uuid> current;
    // Tokens the server named and a fetch of which is no drill.
    std::set<Uuid> named;
    // Each open drill: the node it started from and the node drilled into.
    std::vector<std::pair<Uuid, Uuid>> drills;
    // How often the reader drilled from one node into another, for the
    // author's analytics.
    std::map<std::pair<Uuid, Uuid>, std::int64_t> drillEdges;
    // `scheduledAt` is when the reader gave the answer of this `type`, and `due` is that time plus
    // the delay for it.
    struct Review {
        std::int64_t due = 0;
        std::int64_t scheduledAt = 0;
        UnderstandType type = UnderstandType::good;
    };
    std::map<Uuid, Review> reviews;
    // Nodes that `dueReviews()` passes over even though their time has come.
    std::set<Uuid> reviewedThisPass;
    std::int64_t credits = kStartCredits;
    DegradeLevel degrade = DegradeLevel::normal;
    // When the reader came: spans of calls, and each drill-down.
    std::vector<std::pair<std::int64_t, std::int64_t>> visits;
    std::vector<std::int64_t> drillTimes;
    bool restored = false;

    // A call more than 30 minutes after the last one starts a new visit.
    void noteCall(std::int64_t now) {
        // Each visit is a pair of first and last call. Calls at minutes 0, 20 and 45 make one
        // visit from 0 to 45; one at minute 80, 35 later, opens another. A gap of exactly 30
        // minutes still continues the visit, and `max` keeps its end from moving back if the clock
        // does.
        if (visits.empty() || now - visits.back().second > 30 * kMinute) visits.emplace_back(now, now);
        else visits.back().second = std::max(visits.back().second, now);
        // The figures look back 30 days; older visits are not needed.
        while (visits.size() > 500) visits.erase(visits.begin());
    }

    // The id must be in `nodes`, so callers check that first. Directories and problem nodes
    // without problems are not learnable, though their children may be.
    [[nodiscard]] bool learnable(const Uuid& id) const {
        const auto& node = nodes.at(id);
        return node->kind() == ServerNodeKind::problem && !node->problems().empty();
    }

    void index() {
        for (const auto& node : spectrum->nodes()) nodes.emplace(node->id(), node);
        // `emplace` keeps the first entry, so a child listed under two nodes stays with the parent
        // that comes first in the spectrum. Children missing from `nodes` get an entry too, which
        // is why the walks below test for them.
        for (const auto& node : spectrum->nodes())
            for (const auto& child : node->childrenIds()) parents.emplace(child, node->id());
        if (spectrum->solutionFlows())
            for (const auto& flow : *spectrum->solutionFlows()) flowsByContent.emplace(flow->scopeRefId(), flow);
        // Parents come before their children. For a directory D with children P and Q, and R below
        // P, this order is P, R, Q, while the breadth-first one below is P, Q, R. Visited nodes
        // are not marked, so the children have to form a tree.
        const std::function<void(const Uuid&)> walk = [&](const Uuid& id) {
            if (!nodes.contains(id)) return;
            if (learnable(id)) dfsOrder.push_back(id);
            for (const auto& child : nodes.at(id)->childrenIds()) walk(child);
        };
        for (const auto& root : spectrum->rootNodeOrder()) walk(root);
        // The queue starts with the roots in their order, so each level is finished before the
        // next begins.
        std::deque<Uuid> queue(spectrum->rootNodeOrder().begin(), spectrum->rootNodeOrder().end());
        while (!queue.empty()) {
            // Copied, not referenced, because `pop_front()` destroys the element.
            const auto id = queue.front();
            queue.pop_front();
            if (!nodes.contains(id)) continue;
            if (learnable(id)) bfsOrder.push_back(id);
            for (const auto& child : nodes.at(id)->childrenIds()) queue.push_back(child);
        }
        // Has to follow the filling of `nodes`, since tokens are issued per entry of that map.
        issueTokens();
    }

    // Replaces the whole set of tokens; those handed out earlier no longer resolve to anything.
    void issueTokens() {
        nodeOfToken.clear();
        tokenOfNode.clear();
        problemOfToken.clear();
        problemTokens.clear();
        for (const auto& [id, node] : nodes) {
            const auto token = opaqueToken();
            nodeOfToken.emplace(token, id);
            tokenOfNode.emplace(id, token);
            // Creates the entry even for a node without problems, so that `problemTokens.at()`
            // finds an empty list there.
            auto& tokens = problemTokens[id];
            for (int i = 0; i < int(node->problems().size()); ++i) {
                const auto problem = opaqueToken();
                problemOfToken.emplace(problem, std::pair{id, i});
                tokens.push_back(problem);
            }
        }
    }

    // Starts the reader over with new tokens. `degrade`, `visits`, `drillTimes` and `drillEdges`
    // are kept, so a fresh start neither lifts a restriction nor loses the history behind the
    // figures.
    void clear() {
        learned.clear();
        challenged.clear();
        presentedDirectories.clear();
        paidAnswers.clear();
        current.reset();
        named.clear();
        drills.clear();
        reviews.clear();
        reviewedThisPass.clear();
        credits = kStartCredits;
        // Goes together with emptying `paidAnswers`, whose tokens would name nothing after this.
        issueTokens();
    }

    // --- The stored form of the progress ---
    template <class Set>
    static Json idList(const Set& ids) {
        Json list = Json::array();
        for (const auto& id : ids) list.push_back(id.toString().toStdString());
        return list;
    }
    static Uuid uuidOf(const Json& value) { return Uuid::parse(QString::fromStdString(value.get<std::string>())); }

    [[nodiscard]] Json toJson() const {
        // Only the direction from node to token is stored; `restore()` rebuilds the reverse maps.
        // Storing the tokens lets those a reader already holds work after a restart.
        Json tokens = Json::object();
        for (const auto& [id, token] : tokenOfNode) {
            Json problems = Json::array();
            for (const auto& problem : problemTokens.at(id)) problems.push_back(problem.toStdString());
            tokens[id.toString().toStdString()] = Json::object({{"node", token.toStdString()}, {"problems", problems}});
        }
        Json paid = Json::array();
        for (const auto& token : paidAnswers) paid.push_back(token.toStdString());
        Json drillList = Json::array();
        // A vector, because a set would sort the two ids and merge equal ones, losing which node
        // the drill started from.
        for (const auto& [from, into] : drills) drillList.push_back(idList(std::vector{from, into}));
        // The map's key is a pair, which a JSON object cannot have as a key, so each edge becomes
        // a triple of from, into and count.
        Json edgeList = Json::array();
        for (const auto& [edge, count] : drillEdges)
            edgeList.push_back(Json::array(
                {edge.first.toString().toStdString(), edge.second.toString().toStdString(), count}));
        // Keyed by node id, with due time, scheduling time and type name at positions 0, 1 and 2,
        // where `restore()` reads them.
        Json reviewList = Json::object();
        for (const auto& [id, review] : reviews)
            reviewList[id.toString().toStdString()] = Json::array(
                {review.due, review.scheduledAt, protocol::enumName(review.type).toStdString()});
        return Json::object({{"tokens", tokens},
                             {"learned", idList(learned)},
                             {"challenged", idList(challenged)},
                             {"presented", idList(presentedDirectories)},
                             {"paid", paid},
                             {"current", current ? Json(current->toString().toStdString()) : Json(nullptr)},
                             {"named", idList(named)},
                             {"drills", drillList},
                             {"reviews", reviewList},
                             {"reviewedThisPass", idList(reviewedThisPass)},
                             {"credits", credits},
                             {"visits", visitList()},
                             {"drillTimes", drillTimes},
                             {"drillEdges", edgeList},
                             {"degrade", protocol::enumName(degrade).toStdString()}});
    }

    [[nodiscard]] Json visitList() const {
        Json list = Json::array();
        for (const auto& [from, to] : visits) list.push_back(Json::array({from, to}));
        return list;
    }

    // A stored progress of the same tree; nodes it no longer has are left out.
    void restore(const Json& doc) {
        // Needs `index()` to have run: stored ids are checked against `nodes`, and the token
        // lookups below expect each known node to have a token already. The keys tested with
        // `contains` may be absent; the others are read as present.
        restored = true;
        // Progress stored before visits were kept has none.
        visits.clear();
        drillTimes.clear();
        if (doc.contains("visits"))
            for (const auto& pair : doc.at("visits")) visits.emplace_back(pair.at(0).get<std::int64_t>(), pair.at(1).get<std::int64_t>());
        if (doc.contains("drillTimes"))
            for (const auto& at : doc.at("drillTimes")) drillTimes.push_back(at.get<std::int64_t>());
        const auto known = [&](const Uuid& id) { return nodes.contains(id); };
        // Empties the set first, so the outcome is the stored set and not a merger with the
        // present one.
        const auto readSet = [&](const char* key, std::set<Uuid>& into) {
            into.clear();
            for (const auto& value : doc.at(key))
                if (const auto id = uuidOf(value); known(id)) into.insert(id);
        };
        for (const auto& [key, entry] : doc.at("tokens").items()) {
            const auto id = Uuid::parse(QString::fromStdString(key));
            if (!known(id)) continue;
            // The fresh token has to go from the reverse map before line by line replacement
            // overwrites it in `tokenOfNode`; afterwards its value would be lost and it would go
            // on resolving to this node.
            nodeOfToken.erase(tokenOfNode.at(id));
            for (const auto& old : problemTokens.at(id)) problemOfToken.erase(old);
            const auto token = QString::fromStdString(entry.at("node").get<std::string>());
            tokenOfNode[id] = token;
            nodeOfToken[token] = id;
            std::vector<QString> problems;
            for (const auto& problem : entry.at("problems")) problems.push_back(QString::fromStdString(problem.get<std::string>()));
            if (problems.size() != nodes.at(id)->problems().size()) continue;
            problemTokens[id] = problems;
            for (int i = 0; i < int(problems.size()); ++i) problemOfToken[problems[std::size_t(i)]] = {id, i};
        }
        readSet("learned", learned);
        readSet("challenged", challenged);
        readSet("presented", presentedDirectories);
        readSet("named", named);
        readSet("reviewedThisPass", reviewedThisPass);
        // Taken over as stored, without a check against the tree, since these are tokens and not
        // node ids.
        paidAnswers.clear();
        for (const auto& token : doc.at("paid")) paidAnswers.insert(QString::fromStdString(token.get<std::string>()));
        // Stays empty when null was stored or when the node has left the tree.
        current.reset();
        if (doc.at("current").is_string())
            if (const auto id = uuidOf(doc.at("current")); known(id)) current = id;
        drillEdges.clear();
        if (doc.contains("drillEdges"))
            for (const auto& edge : doc.at("drillEdges"))
                if (known(uuidOf(edge.at(0))) && known(uuidOf(edge.at(1))))
                    drillEdges[{uuidOf(edge.at(0)), uuidOf(edge.at(1))}] = edge.at(2).get<std::int64_t>();
        // A drill is kept only when both its ends are still in the tree.
        drills.clear();
        for (const auto& pair : doc.at("drills"))
            if (known(uuidOf(pair.at(0))) && known(uuidOf(pair.at(1)))) drills.emplace_back(uuidOf(pair.at(0)), uuidOf(pair.at(1)));
        reviews.clear();
        for (const auto& [key, entry] : doc.at("reviews").items()) {
            const auto id = Uuid::parse(QString::fromStdString(key));
            if (!known(id)) continue;
            reviews[id] = Review{.due = entry.at(0).get<std::int64_t>(),
                                 .scheduledAt = entry.at(1).get<std::int64_t>(),
                                 .type = protocol::enumFromName<UnderstandType>(
                                     QString::fromStdString(entry.at(2).get<std::string>()))};
        }
        credits = doc.at("credits").get<std::int64_t>();
        degrade = protocol::enumFromName<DegradeLevel>(QString::fromStdString(doc.at("degrade").get<std::string>()));
    }

    // The reader's status of every node learned, challenged or scheduled:
    // understood when learned, due at its scheduled review.
    [[nodiscard]] std::vector<Ptr<LearningStatus>> learningStatuses() const {
        std::vector<Ptr<LearningStatus>> statuses;
        // Going through the spectrum's nodes, not the progress sets, gives the statuses the
        // spectrum's order and lists each node once, even if it is learned, challenged and
        // scheduled.
        for (const auto& node : spectrum->nodes()) {
            const auto& id = node->id();
            const auto review = reviews.find(id);
            if (!learned.contains(id) && !challenged.contains(id) && review == reviews.end()) continue;
            // Returns an optional so that it can stand beside `std::nullopt` in the conditional
            // expressions below.
            const auto at = [](std::int64_t ms) { return std::optional(protocol::Timestamp::fromMillisecondsSinceEpoch(ms)); };
            // `this->id` is the id of the access; the plain `id` in this loop is the node's.
            // `reader` has to be the text of a Uuid.
            statuses.push_back(LearningStatus::create(
                {.authUserId = Uuid::parse(reader),
                 .nodeId = id,
                 .learningSpectrumId = this->id,
                 .dfsComprehended = learned.contains(id),
                 .bfsChallenged = challenged.contains(id),
                 .factor = 1.0,
                 .lastReviewTime = review == reviews.end() ? std::nullopt : at(review->second.scheduledAt),
                 .nextReviewTime = review == reviews.end() ? std::nullopt : at(review->second.due)}));
        }
        return statuses;
    }

    // None for a root, which is what ends the upward loops in `pendingGate()` and
    // `closedDirectory()`.
    [[nodiscard]] std::optional<Uuid> parentOf(const Uuid& id) const {
        const auto found = parents.find(id);
        return found == parents.end() ? std::nullopt : std::optional(found->second);
    }

    // The nearest directory above the node whose guide this reader has not seen.
    [[nodiscard]] std::optional<Uuid> pendingGate(const Uuid& id) const {
        // The node itself is not tested, only those above it. With directory B inside directory A
        // and neither guide seen, a node in B gives B first; once B is in `presentedDirectories`,
        // it gives A.
        for (auto up = parentOf(id); up; up = parentOf(*up))
            if (nodes.at(*up)->kind() == ServerNodeKind::directory && !presentedDirectories.contains(*up)) return up;
        return std::nullopt;
    }

    // The order and the set of finished nodes have to be chosen as a pair. The search starts from
    // the beginning each time, so a node passed over earlier comes before later ones; none is left
    // when all are done.
    [[nodiscard]] std::optional<Uuid> firstOpen(bool breadthFirst) const {
        const auto& order = breadthFirst ? bfsOrder : dfsOrder;
        const auto& done = breadthFirst ? challenged : learned;
        for (const auto& id : order)
            if (!done.contains(id)) return id;
        return std::nullopt;
    }

    // The content a reader gets: the stored text with its media references
    // turned into the addresses this server serves, and its node references
    // into the reader's drill chips, named by token. Directories, and every
    // target while drilling is restricted, come as locked chips.
    [[nodiscard]] QString readerContent(const Ptr<ProblemContent>& content, const QString& text) const {
        // Media references are replaced in the raw text before it is decoded for the chips. A
        // reference whose index has no address stays as it is, and without `content` only the
        // chips are made.
        QString result = text;
        if (content)
            for (const auto& index : content->cosIndexes())
                if (index->stringUrl()) result.replace(QStringLiteral("cos://") + index->stringUuidKey(), *index->stringUrl());
        return readerChips(result);
    }

    // Text that does not decode, has no list of operations or holds no node reference is returned
    // exactly as it came, without being encoded anew.
    [[nodiscard]] QString readerChips(const QString& text) const {
        auto document = content::format::tryDecodeStoredJson(text);
        if (!document) return text;
        // Accepts both an object with `ops` and a bare list of operations. The pointer leads into
        // `document`, so the changes below are made in place.
        Json* ops = document->is_object() && document->contains("ops") ? &(*document)["ops"] : &*document;
        if (!ops->is_array()) return text;
        bool changed = false;
        for (auto& op : *ops) {
            if (!op.is_object() || !op.contains("insert") || !op["insert"].is_object()) continue;
            const auto payload = content::format::nodeReferencePayloadMap(op["insert"]);
            if (!payload) continue;
            // A reference without an id, or to a node outside this tree, still becomes a chip, but
            // a locked one without a token.
            const auto target = content::format::textOf(payload->value("id", Json()));
            Json chip = Json::object();
            if (const auto title = content::format::textOf(payload->value("title", Json()))) chip["title"] = title->toStdString();
            const auto id = target ? std::optional(Uuid::parse(*target)) : std::nullopt;
            if (id && nodes.contains(*id)) {
                const auto kind = nodes.at(*id)->kind();
                // The reader gets the token in place of the node's id, and can drill only by
                // sending it back.
                chip["token"] = tokenOfNode.at(*id).toStdString();
                chip["kind"] = protocol::enumName(kind).toStdString();
                // The title written in the reference wins; the node's own only fills a gap.
                if (!chip.contains("title")) chip["title"] = nodes.at(*id)->title().toStdString();
                // Tested before the degrade level, so a directory keeps its own reason under any
                // restriction. Of the levels, only `depthLimit` locks the chips of other nodes.
                if (kind == ServerNodeKind::directory) {
                    chip["drillAction"] = "locked";
                    chip["drillLockedReason"] = "目录不可下钻";
                } else if (degrade == DegradeLevel::depthLimit) {
                    chip["drillAction"] = "locked";
                    chip["drillLockedReason"] = "下钻功能受限";
                } else {
                    chip["drillAction"] = "drill";
                }
            } else {
                chip["drillAction"] = "locked";
                chip["drillLockedReason"] = "该节点尚未解锁";
            }
            // Encoded twice: the chip is JSON text inside the `nodes` value, and that object is
            // again text inside `custom`. A reader of the chip has to decode both layers.
            const Json custom = Json::object({{"nodes", content::format::encodeJsonText(chip).toStdString()}});
            op["insert"] = Json::object({{"custom", content::format::encodeJsonText(custom).toStdString()}});
            changed = true;
        }
        return changed ? content::format::encodeJsonText(*document) : text;
    }

    // An intro that is missing or empty is replaced by a short text made from the title, so a
    // directory always has a guide to show.
    [[nodiscard]] QString guideOf(const Uuid& id) const {
        const auto& node = nodes.at(id);
        if (node->introBody() && !node->introBody()->isEmpty()) return *node->introBody();
        return plainDelta(QStringLiteral("本章导读：%1。先通读本章的知识结构，再逐题练习。").arg(node->title()));
    }

    [[nodiscard]] Ptr<ViewerNodeView> view(const Uuid& id) const {
        const auto& node = nodes.at(id);
        std::vector<Ptr<ChildOption>> options;
        // Leaves out nodes missing from the tree, which have no token, and the node itself, which
        // a flow may refer to.
        const auto option = [&](const Uuid& target) {
            if (!nodes.contains(target) || target == id) return;
            options.push_back(ChildOption::create({.label = nodes.at(target)->title(), .nodeToken = tokenOfNode.at(target)}));
        };
        for (const auto& child : node->childrenIds()) option(child);
        // The nodes the problem's flows refer to are drill targets too.
        for (const auto& problem : node->problems())
            if (problem->contentId())
                if (const auto flow = flowsByContent.find(problem->contentId()->toString()); flow != flowsByContent.end())
                    for (const auto& ref : flow->second->refs()) option(ref->refedNodeId());
        // Each branch gives a delta document; a node without an intro gets an empty one instead of
        // an empty string.
        QString content;
        if (node->kind() == ServerNodeKind::directory) content = guideOf(id);
        else if (node->introBody()) content = readerChips(*node->introBody());
        else content = plainDelta(QString());
        return ViewerNodeView::create({.nodeToken = tokenOfNode.at(id),
                                       .kind = node->kind(),
                                       .title = node->title(),
                                       .ps = node->ps(),
                                       .contentDelta = content,
                                       .drillOptions = std::move(options),
                                       .problemTokens = problemTokens.at(id)});
    }

    // The gate comes beside the current node and does not replace it, so `currentNode` is the same
    // whether or not a guide is pending. Without a gate the field is null.
    [[nodiscard]] Ptr<ViewerLearningResponse> front(const Uuid& id, bool withGate) const {
        const auto gate = withGate ? pendingGate(id) : std::nullopt;
        const auto message = degradeMessageOf(degrade);
        return ViewerLearningResponse::create({.currentNode = view(id),
                                               .credits = credits,
                                               .degradeLevel = degrade,
                                               .degradeMessage = message.isEmpty() ? std::nullopt : std::optional(message),
                                               .pendingDirectoryGate = gate ? view(*gate) : nullptr});
    }

    // Null for an index out of range, for a problem without content and for content that has no
    // flow, so callers may pass an index unchecked.
    [[nodiscard]] Ptr<SolutionFlow> flowOf(const Uuid& id, int problemIndex) const {
        const auto& problems = nodes.at(id)->problems();
        if (problemIndex < 0 || problemIndex >= int(problems.size()) || !problems[std::size_t(problemIndex)]->contentId())
            return nullptr;
        const auto found = flowsByContent.find(problems[std::size_t(problemIndex)]->contentId()->toString());
        return found == flowsByContent.end() ? nullptr : found->second;
    }

    // The flow as a reader gets it: its texts' node references as drill
    // chips; its node links, which name nodes by id, left out.
    [[nodiscard]] Ptr<SolutionFlow> readerFlow(const Ptr<SolutionFlow>& flow) const {
        if (!flow) return nullptr;
        // Left out when absent: the copy keeps it so.
        const auto chips = [&](const std::optional<QString>& text) {
            return text ? protocol::models::Replace<QString>(readerChips(*text)) : protocol::models::Replace<QString>();
        };
        // The segments are copied with their new texts, so the published flow, shared through its
        // pointer, keeps its node references.
        std::vector<Ptr<SolutionSegment>> segments;
        for (const auto& segment : flow->segments())
            segments.push_back(segment->copyWith({.currentConditionsDelta = chips(segment->currentConditionsDelta()),
                                                  .derivationDelta = chips(segment->derivationDelta()),
                                                  .outputDelta = chips(segment->outputDelta()),
                                                  .narrativeDelta = chips(segment->narrativeDelta())}));
        // The empty list is passed explicitly, because a field not given to `copyWith` keeps its
        // value.
        return flow->copyWith({.segments = std::move(segments), .refs = std::vector<Ptr<SolutionFlowNodeRef>>{}});
    }

    // Passes over problems without a flow, so the result need not belong to the first problem;
    // null when none has one.
    [[nodiscard]] Ptr<SolutionFlow> firstFlowOf(const Uuid& id) const {
        for (int i = 0; i < int(nodes.at(id)->problems().size()); ++i)
            if (auto flow = flowOf(id, i)) return flow;
        return nullptr;
    }

    // The understanding names the node last put in front, a problem of it,
    // and the last-problem flag exactly at the last.
    [[nodiscard]] bool matchesCurrent(const QString& token, std::int64_t problemIndex, bool isLastProblem) const {
        const auto found = nodeOfToken.find(token);
        // The comparison also fails while `current` is empty, so nothing matches before a node has
        // been put in front.
        if (found == nodeOfToken.end() || current != found->second) return false;
        const auto count = std::int64_t(nodes.at(found->second)->problems().size());
        // With three problems, index 2 matches only with the flag set, and 0 and 1 only without
        // it; 3 or a negative index never matches.
        return problemIndex >= 0 && problemIndex < count && isLastProblem == (problemIndex == count - 1);
    }

    // Replaces an earlier review of the same node. `good` at 1'000'000 is due 600'000 ms later, at
    // 1'600'000.
    void schedule(const Uuid& id, UnderstandType type, std::int64_t now) {
        reviews[id] = Review{.due = now + dueAfter(type), .scheduledAt = now, .type = type};
    }

    [[nodiscard]] std::vector<Uuid> dueReviews(std::int64_t now) const {
        std::vector<Uuid> due;
        for (const auto& [id, review] : reviews)
            if (review.due <= now && !reviewedThisPass.contains(id)) due.push_back(id);
        // Puts `wrong` first and `easy` last, the reverse of the mastery levels in `reviewItem()`.
        const auto rank = [](UnderstandType type) { return type == UnderstandType::wrong ? 0 : type == UnderstandType::good ? 1 : 2; };
        // Within one type the review scheduled longest ago comes first. Easy from 100, wrong from
        // 300, good from 200 and wrong from 250 come out as wrong 250, wrong 300, good, easy.
        std::sort(due.begin(), due.end(), [&](const Uuid& a, const Uuid& b) {
            const auto& ra = reviews.at(a);
            const auto& rb = reviews.at(b);
            if (rank(ra.type) != rank(rb.type)) return rank(ra.type) < rank(rb.type);
            return ra.scheduledAt < rb.scheduledAt;
        });
        return due;
    }

    // The node must have a review, as those from `dueReviews()` do. The minutes and the strength
    // are the same for each item.
    [[nodiscard]] Ptr<ReviewStackItem> reviewItem(const Uuid& id) const {
        const auto& review = reviews.at(id);
        return ReviewStackItem::create({.nodeToken = tokenOfNode.at(id),
                                        .title = nodes.at(id)->title(),
                                        .dueTime = protocol::Timestamp::fromMillisecondsSinceEpoch(review.due),
                                        .masteryLevel = review.type == UnderstandType::easy ? 3 : review.type == UnderstandType::good ? 2 : 1,
                                        .estimatedMinutes = 2,
                                        .softReviewStrength = 0.5});
    }

    // The directory whose last learnable node this one completes, if any.
    [[nodiscard]] std::optional<Uuid> closedDirectory(const Uuid& id) const {
        // Looks at what is learned now, so `id` has to be in `learned` before the call. With P and
        // Q in a directory and only P learned there is no result; once Q is learned too, the
        // directory is returned.
        for (auto up = parentOf(id); up; up = parentOf(*up)) {
            // Nodes of other kinds can have children as well, and are climbed past.
            if (nodes.at(*up)->kind() != ServerNodeKind::directory) continue;
            bool all = true;
            // Covers the whole subtree, not just the direct children. Once an unlearned node is
            // found, `all` stays false and the remaining calls return at once.
            const std::function<void(const Uuid&)> check = [&](const Uuid& at) {
                if (!nodes.contains(at) || !all) return;
                if (learnable(at) && !learned.contains(at)) all = false;
                for (const auto& child : nodes.at(at)->childrenIds()) check(child);
            };
            check(*up);
            // The nearest directory that is complete wins. One above it contains the same nodes
            // and more, so it can be complete only if this one is.
            if (all) return up;
        }
        return std::nullopt;
    }

    // The next unlearned sibling of `id` after it, in the parent's order.
    [[nodiscard]] std::optional<Uuid> nextSibling(const Uuid& id) const {
        const auto parent = parentOf(id);
        // A node without a parent is looked up among the roots, so the top level has siblings too.
        const auto& siblings = parent ? nodes.at(*parent)->childrenIds() : spectrum->rootNodeOrder();
        auto at = std::find(siblings.begin(), siblings.end(), id);
        if (at == siblings.end()) return std::nullopt;
        // Does not wrap round. With siblings A, B and C and B learned, A leads to C, while C leads
        // to none even if A is still open. `contains` has to come before `learnable()`, which
        // expects a known id.
        for (++at; at != siblings.end(); ++at)
            if (nodes.contains(*at) && learnable(*at) && !learned.contains(*at)) return *at;
        return std::nullopt;
    }
};

}  // namespace testing_support
