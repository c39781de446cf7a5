#include "support/server/learning_model.h"

#include "content/format/node_reference_embed.h"
#include "content/format/stored_json.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/people.h"
#include "protocol/models/solution_flow.h"
#include "protocol/timestamp.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/learning_progress_store.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>

namespace testing_support {

namespace {

using namespace protocol::models;
using protocol::Uuid;

constexpr std::int64_t kStartCredits = 20;
constexpr std::int64_t kAnswerCost = 2;
constexpr std::int64_t kClosedLoopBonus = 5;
constexpr int kMaxDrillDepth = 3;
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

const QString kProgressChanged = QStringLiteral("学习进度已变化，请重新进入");
const QString kUnknownToken = QStringLiteral("节点不存在或已失效");

Response refusal(const QString& message, ErrorType type) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

Response blocked() { return refusal(QStringLiteral("账号已受限"), ErrorType::AccountBlockedError); }

QString degradeMessageOf(DegradeLevel level) {
    switch (level) {
    case DegradeLevel::normal: return {};
    case DegradeLevel::priceUp: return QStringLiteral("查看解析的信用消耗已加倍");
    case DegradeLevel::limited: return QStringLiteral("查看解析暂不可用");
    case DegradeLevel::depthLimit: return QStringLiteral("下钻暂不可用");
    case DegradeLevel::locked: return QStringLiteral("账号已锁定");
    case DegradeLevel::banned: return QStringLiteral("账号已封禁");
    }
    return {};
}

std::int64_t earnedFor(UnderstandType type) {
    switch (type) {
    case UnderstandType::easy: return 3;
    case UnderstandType::good: return 2;
    case UnderstandType::wrong: return 1;
    }
    return 0;
}

std::int64_t dueAfter(UnderstandType type) {
    switch (type) {
    case UnderstandType::easy: return kDay;
    case UnderstandType::good: return 10 * kMinute;
    case UnderstandType::wrong: return 0;
    }
    return 0;
}

QString opaqueToken() {
    return QString::number(QRandomGenerator::global()->generate64(), 36) +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

QString plainDelta(const QString& text) {
    return QString::fromStdString(
        platform::json::encode(Json::object({{"ops", Json::array({Json::object({{"insert", (text + u'\n').toStdString()}})})}})));
}

}  // namespace

struct LearningModel::Access {
    std::int64_t id = 0;
    QString reader;
    Ptr<Spectrum> spectrum;

    // The published tree.
    std::unordered_map<Uuid, Ptr<ServerNode>> nodes;
    std::unordered_map<Uuid, Uuid> parents;
    std::unordered_map<QString, Ptr<SolutionFlow>> flowsByContent;
    std::vector<Uuid> dfsOrder;  // learnable nodes
    std::vector<Uuid> bfsOrder;  // learnable nodes

    // Tokens, kept with the progress.
    std::unordered_map<QString, Uuid> nodeOfToken;
    std::unordered_map<Uuid, QString> tokenOfNode;
    std::unordered_map<QString, std::pair<Uuid, int>> problemOfToken;
    std::unordered_map<Uuid, std::vector<QString>> problemTokens;

    // Progress.
    std::set<Uuid> learned;
    std::set<Uuid> challenged;
    std::set<Uuid> presentedDirectories;
    std::set<QString> paidAnswers;
    std::optional<Uuid> current;
    // Tokens the server named and a fetch of which is no drill.
    std::set<Uuid> named;
    // Each open drill: the node it started from and the node drilled into.
    std::vector<std::pair<Uuid, Uuid>> drills;
    struct Review {
        std::int64_t due = 0;
        std::int64_t scheduledAt = 0;
        UnderstandType type = UnderstandType::good;
    };
    std::map<Uuid, Review> reviews;
    std::set<Uuid> reviewedThisPass;
    std::int64_t credits = kStartCredits;
    DegradeLevel degrade = DegradeLevel::normal;

    [[nodiscard]] bool learnable(const Uuid& id) const {
        const auto& node = nodes.at(id);
        return node->kind() == ServerNodeKind::problem && !node->problems().empty();
    }

    void index() {
        for (const auto& node : spectrum->nodes()) nodes.emplace(node->id(), node);
        for (const auto& node : spectrum->nodes())
            for (const auto& child : node->childrenIds()) parents.emplace(child, node->id());
        if (spectrum->solutionFlows())
            for (const auto& flow : *spectrum->solutionFlows()) flowsByContent.emplace(flow->scopeRefId(), flow);
        const std::function<void(const Uuid&)> walk = [&](const Uuid& id) {
            if (!nodes.contains(id)) return;
            if (learnable(id)) dfsOrder.push_back(id);
            for (const auto& child : nodes.at(id)->childrenIds()) walk(child);
        };
        for (const auto& root : spectrum->rootNodeOrder()) walk(root);
        std::deque<Uuid> queue(spectrum->rootNodeOrder().begin(), spectrum->rootNodeOrder().end());
        while (!queue.empty()) {
            const auto id = queue.front();
            queue.pop_front();
            if (!nodes.contains(id)) continue;
            if (learnable(id)) bfsOrder.push_back(id);
            for (const auto& child : nodes.at(id)->childrenIds()) queue.push_back(child);
        }
        issueTokens();
    }

    void issueTokens() {
        nodeOfToken.clear();
        tokenOfNode.clear();
        problemOfToken.clear();
        problemTokens.clear();
        for (const auto& [id, node] : nodes) {
            const auto token = opaqueToken();
            nodeOfToken.emplace(token, id);
            tokenOfNode.emplace(id, token);
            auto& tokens = problemTokens[id];
            for (int i = 0; i < int(node->problems().size()); ++i) {
                const auto problem = opaqueToken();
                problemOfToken.emplace(problem, std::pair{id, i});
                tokens.push_back(problem);
            }
        }
    }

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
        Json tokens = Json::object();
        for (const auto& [id, token] : tokenOfNode) {
            Json problems = Json::array();
            for (const auto& problem : problemTokens.at(id)) problems.push_back(problem.toStdString());
            tokens[id.toString().toStdString()] = Json::object({{"node", token.toStdString()}, {"problems", problems}});
        }
        Json paid = Json::array();
        for (const auto& token : paidAnswers) paid.push_back(token.toStdString());
        Json drillList = Json::array();
        for (const auto& [from, into] : drills) drillList.push_back(idList(std::vector{from, into}));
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
                             {"degrade", protocol::enumName(degrade).toStdString()}});
    }

    // A stored progress of the same tree; nodes it no longer has are left out.
    void restore(const Json& doc) {
        const auto known = [&](const Uuid& id) { return nodes.contains(id); };
        const auto readSet = [&](const char* key, std::set<Uuid>& into) {
            into.clear();
            for (const auto& value : doc.at(key))
                if (const auto id = uuidOf(value); known(id)) into.insert(id);
        };
        for (const auto& [key, entry] : doc.at("tokens").items()) {
            const auto id = Uuid::parse(QString::fromStdString(key));
            if (!known(id)) continue;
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
        paidAnswers.clear();
        for (const auto& token : doc.at("paid")) paidAnswers.insert(QString::fromStdString(token.get<std::string>()));
        current.reset();
        if (doc.at("current").is_string())
            if (const auto id = uuidOf(doc.at("current")); known(id)) current = id;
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

    [[nodiscard]] std::optional<Uuid> parentOf(const Uuid& id) const {
        const auto found = parents.find(id);
        return found == parents.end() ? std::nullopt : std::optional(found->second);
    }

    // The nearest directory above the node whose guide this reader has not seen.
    [[nodiscard]] std::optional<Uuid> pendingGate(const Uuid& id) const {
        for (auto up = parentOf(id); up; up = parentOf(*up))
            if (nodes.at(*up)->kind() == ServerNodeKind::directory && !presentedDirectories.contains(*up)) return up;
        return std::nullopt;
    }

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
        QString result = text;
        if (content)
            for (const auto& index : content->cosIndexes())
                if (index->stringUrl()) result.replace(QStringLiteral("cos://") + index->stringUuidKey(), *index->stringUrl());
        return readerChips(result);
    }

    [[nodiscard]] QString readerChips(const QString& text) const {
        auto document = content::format::tryDecodeStoredJson(text);
        if (!document) return text;
        Json* ops = document->is_object() && document->contains("ops") ? &(*document)["ops"] : &*document;
        if (!ops->is_array()) return text;
        bool changed = false;
        for (auto& op : *ops) {
            if (!op.is_object() || !op.contains("insert") || !op["insert"].is_object()) continue;
            const auto payload = content::format::nodeReferencePayloadMap(op["insert"]);
            if (!payload) continue;
            const auto target = content::format::textOf(payload->value("id", Json()));
            Json chip = Json::object();
            if (const auto title = content::format::textOf(payload->value("title", Json()))) chip["title"] = title->toStdString();
            const auto id = target ? std::optional(Uuid::parse(*target)) : std::nullopt;
            if (id && nodes.contains(*id)) {
                const auto kind = nodes.at(*id)->kind();
                chip["token"] = tokenOfNode.at(*id).toStdString();
                chip["kind"] = protocol::enumName(kind).toStdString();
                if (!chip.contains("title")) chip["title"] = nodes.at(*id)->title().toStdString();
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
            const Json custom = Json::object({{"nodes", content::format::encodeJsonText(chip).toStdString()}});
            op["insert"] = Json::object({{"custom", content::format::encodeJsonText(custom).toStdString()}});
            changed = true;
        }
        return changed ? content::format::encodeJsonText(*document) : text;
    }

    [[nodiscard]] QString guideOf(const Uuid& id) const {
        const auto& node = nodes.at(id);
        if (node->introBody() && !node->introBody()->isEmpty()) return *node->introBody();
        return plainDelta(QStringLiteral("本章导读：%1。先通读本章的知识结构，再逐题练习。").arg(node->title()));
    }

    [[nodiscard]] Ptr<ViewerNodeView> view(const Uuid& id) const {
        const auto& node = nodes.at(id);
        std::vector<Ptr<ChildOption>> options;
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

    [[nodiscard]] Ptr<ViewerLearningResponse> front(const Uuid& id, bool withGate) const {
        const auto gate = withGate ? pendingGate(id) : std::nullopt;
        const auto message = degradeMessageOf(degrade);
        return ViewerLearningResponse::create({.currentNode = view(id),
                                               .credits = credits,
                                               .degradeLevel = degrade,
                                               .degradeMessage = message.isEmpty() ? std::nullopt : std::optional(message),
                                               .pendingDirectoryGate = gate ? view(*gate) : nullptr});
    }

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
        std::vector<Ptr<SolutionSegment>> segments;
        for (const auto& segment : flow->segments())
            segments.push_back(segment->copyWith({.currentConditionsDelta = chips(segment->currentConditionsDelta()),
                                                  .derivationDelta = chips(segment->derivationDelta()),
                                                  .outputDelta = chips(segment->outputDelta()),
                                                  .narrativeDelta = chips(segment->narrativeDelta())}));
        return flow->copyWith({.segments = std::move(segments), .refs = std::vector<Ptr<SolutionFlowNodeRef>>{}});
    }

    [[nodiscard]] Ptr<SolutionFlow> firstFlowOf(const Uuid& id) const {
        for (int i = 0; i < int(nodes.at(id)->problems().size()); ++i)
            if (auto flow = flowOf(id, i)) return flow;
        return nullptr;
    }

    // The understanding names the node last put in front, a problem of it,
    // and the last-problem flag exactly at the last.
    [[nodiscard]] bool matchesCurrent(const QString& token, std::int64_t problemIndex, bool isLastProblem) const {
        const auto found = nodeOfToken.find(token);
        if (found == nodeOfToken.end() || current != found->second) return false;
        const auto count = std::int64_t(nodes.at(found->second)->problems().size());
        return problemIndex >= 0 && problemIndex < count && isLastProblem == (problemIndex == count - 1);
    }

    void schedule(const Uuid& id, UnderstandType type, std::int64_t now) {
        reviews[id] = Review{.due = now + dueAfter(type), .scheduledAt = now, .type = type};
    }

    [[nodiscard]] std::vector<Uuid> dueReviews(std::int64_t now) const {
        std::vector<Uuid> due;
        for (const auto& [id, review] : reviews)
            if (review.due <= now && !reviewedThisPass.contains(id)) due.push_back(id);
        const auto rank = [](UnderstandType type) { return type == UnderstandType::wrong ? 0 : type == UnderstandType::good ? 1 : 2; };
        std::sort(due.begin(), due.end(), [&](const Uuid& a, const Uuid& b) {
            const auto& ra = reviews.at(a);
            const auto& rb = reviews.at(b);
            if (rank(ra.type) != rank(rb.type)) return rank(ra.type) < rank(rb.type);
            return ra.scheduledAt < rb.scheduledAt;
        });
        return due;
    }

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
        for (auto up = parentOf(id); up; up = parentOf(*up)) {
            if (nodes.at(*up)->kind() != ServerNodeKind::directory) continue;
            bool all = true;
            const std::function<void(const Uuid&)> check = [&](const Uuid& at) {
                if (!nodes.contains(at) || !all) return;
                if (learnable(at) && !learned.contains(at)) all = false;
                for (const auto& child : nodes.at(at)->childrenIds()) check(child);
            };
            check(*up);
            if (all) return up;
        }
        return std::nullopt;
    }

    // The next unlearned sibling of `id` after it, in the parent's order.
    [[nodiscard]] std::optional<Uuid> nextSibling(const Uuid& id) const {
        const auto parent = parentOf(id);
        const auto& siblings = parent ? nodes.at(*parent)->childrenIds() : spectrum->rootNodeOrder();
        auto at = std::find(siblings.begin(), siblings.end(), id);
        if (at == siblings.end()) return std::nullopt;
        for (++at; at != siblings.end(); ++at)
            if (nodes.contains(*at) && learnable(*at) && !learned.contains(*at)) return *at;
        return std::nullopt;
    }
};

LearningModel::LearningModel(AccountModel& accounts, Options options)
    : accounts_(accounts), options_(std::move(options)),
      store_(options_.databasePath.isEmpty() ? nullptr
                                             : std::make_unique<LearningProgressStore>(options_.databasePath)) {}

LearningModel::~LearningModel() = default;

std::int64_t LearningModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

void LearningModel::addAccess(std::int64_t accessId, const QString& readerAuthUserId, Ptr<Spectrum> published) {
    auto access = std::make_unique<Access>();
    access->id = accessId;
    access->reader = readerAuthUserId;
    access->spectrum = std::move(published);
    access->index();
    if (const auto stored = store_ ? store_->load(accessId) : std::nullopt) {
        try {
            access->restore(*stored);
        } catch (const std::exception&) {
            // A progress that does not read starts over rather than half.
            access->clear();
        }
    }
    accesses_[accessId] = std::move(access);
}

void LearningModel::save(const Access& access) {
    if (store_) store_->save(access.id, access.toJson());
}

void LearningModel::saveTouched() {
    if (touched_) save(*touched_);
    touched_ = nullptr;
}

void LearningModel::cancelAccess(std::int64_t accessId) { accesses_.erase(accessId); }

std::vector<std::int64_t> LearningModel::accessIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, access] : accesses_) ids.push_back(id);
    return ids;
}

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

DegradeLevel LearningModel::degradeLevelOf(std::int64_t accessId) const {
    const auto* access = accessById(accessId);
    return access ? access->degrade : DegradeLevel::normal;
}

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

void LearningModel::makeAllReviewsDue(std::int64_t accessId) {
    if (auto* access = accessById(accessId)) {
        for (auto& [id, review] : access->reviews) review.due = std::min(review.due, nowMs());
        access->reviewedThisPass.clear();
        save(*access);
    }
}

void LearningModel::clearProgress(std::int64_t accessId) {
    if (auto* access = accessById(accessId)) {
        access->clear();
        save(*access);
    }
}

LearningModel::Access* LearningModel::accessFor(const RecordedRequest& request, std::int64_t accessId) {
    const auto* user = accounts_.callerOf(request.authorization());
    auto* access = accessById(accessId);
    if (!user || !access || access->reader != user->authUserId) return nullptr;
    touched_ = access;
    return access;
}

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
            touched_ = nullptr;
            auto response = handler(request, args...);
            saveTouched();
            return response;
        };
    };
    table.viewerAccess.getAccesses = guard([this](const RecordedRequest& request) { return accesses(request); });
    table.viewerAccess.getLearningSpectrum =
        guard([this](const RecordedRequest& request, std::int64_t id) { return learningSpectrum(request, id); });
    table.viewerLearning.getLearningSpectrumTokenized =
        guard([this](const RecordedRequest& request, std::int64_t id) { return tokenized(request, id, false); });
    table.viewerLearning.getChallengeModeBFS =
        guard([this](const RecordedRequest& request, std::int64_t id) { return tokenized(request, id, true); });
    table.viewerLearning.getNodeByToken = guard([this](const RecordedRequest& request, const QString& token,
                                                       std::int64_t id, TraversalMode traversal, LearningMode mode) {
        return nodeByToken(request, token, id, traversal, mode);
    });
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
    table.viewerReview.getReviewStack =
        guard([this](const RecordedRequest& request, std::int64_t id) { return reviewStack(request, id); });
    table.viewerReview.completeReview =
        guard([this](const RecordedRequest& request, const QString& token, std::int64_t id, UnderstandType type,
                     std::int64_t index, bool last) { return completeReview(request, token, id, type, index, last); });
}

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
                                                 .userMemoryFactor = 1.0}));
}

Response LearningModel::tokenized(const RecordedRequest& request, std::int64_t accessId, bool breadthFirst) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    access->drills.clear();
    const auto next = access->firstOpen(breadthFirst);
    if (!next) {
        access->current.reset();
        return Response::json(nullptr);
    }
    access->current = *next;
    access->named = {*next};
    return recordReply(access->front(*next, true));
}

Response LearningModel::nodeByToken(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                    TraversalMode, LearningMode mode) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    const auto found = access->nodeOfToken.find(token);
    if (found == access->nodeOfToken.end()) return refusal(kUnknownToken, ErrorType::NotFoundError);
    const Uuid id = found->second;
    if (access->named.contains(id)) {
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
    if (!access->current) return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    if (int(access->drills.size()) >= kMaxDrillDepth)
        return refusal(QStringLiteral("下钻层级已达上限"), ErrorType::RiskControlBlockedError);
    access->drills.emplace_back(*access->current, id);
    access->current = id;
    Q_UNUSED(mode);
    return recordReply(access->front(id, false));
}

Response LearningModel::understand(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                   TraversalMode traversal, UnderstandType type, std::int64_t problemIndex,
                                   bool isLastProblem) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodeOfToken.contains(token)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    if (access->degrade == DegradeLevel::locked || access->degrade == DegradeLevel::banned) return blocked();
    if (!access->matchesCurrent(token, problemIndex, isLastProblem))
        return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    const Uuid id = access->nodeOfToken.at(token);
    const bool breadthFirst = traversal == TraversalMode::bfs;
    (breadthFirst ? access->challenged : access->learned).insert(id);
    access->schedule(id, type, nowMs());
    std::int64_t earned = earnedFor(type);
    std::optional<QString> proof;
    if (!breadthFirst)
        if (const auto directory = access->closedDirectory(id); directory) {
            proof = access->nodes.at(*directory)->title();
            earned += kClosedLoopBonus;
        }
    access->credits += earned;

    std::optional<Uuid> next;
    UnderstandJumpType jump = UnderstandJumpType::none;
    if (!access->drills.empty() && !breadthFirst) {
        const auto drilled = access->drills.back().second;
        Q_UNUSED(drilled);
        if (const auto sibling = access->nextSibling(id)) {
            next = sibling;
            jump = UnderstandJumpType::peer;
            access->drills.back().second = *sibling;
        } else {
            next = access->drills.back().first;
            jump = UnderstandJumpType::parent;
            access->drills.pop_back();
        }
    } else if (const auto open = access->firstOpen(breadthFirst)) {
        next = open;
        jump = access->parentOf(*open) == access->parentOf(id) ? UnderstandJumpType::peer : UnderstandJumpType::parent;
    }
    if (next) {
        access->named = {*next};
    } else {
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
    const auto cleared = std::int64_t(access->challenged.size());
    access->challenged.clear();
    return Response::json(cleared);
}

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
    std::int64_t cost = 0;
    if (mode == LearningMode::learn && !access->paidAnswers.contains(token))
        cost = level == DegradeLevel::priceUp ? 2 * kAnswerCost : kAnswerCost;
    if (cost > access->credits) return refusal(QStringLiteral("学习信用不足"), ErrorType::InsufficientCreditsError);
    access->credits -= cost;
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
    if (!items.empty()) access->named = {access->nodeOfToken.at(items.front()->nodeToken())};
    const auto count = std::int64_t(items.size());
    return recordReply(ReviewStack::create(
        {.items = std::move(items), .totalCount = count, .completedCount = 0, .estimatedTotalMinutes = 2 * count}));
}

Response LearningModel::completeReview(const RecordedRequest& request, const QString& token, std::int64_t accessId,
                                       UnderstandType type, std::int64_t problemIndex, bool isLastProblem) {
    auto* access = accessFor(request, accessId);
    if (!access) return refusal(notFoundMessage(), ErrorType::NotFoundError);
    if (!access->nodeOfToken.contains(token)) return refusal(kUnknownToken, ErrorType::NotFoundError);
    if (access->degrade == DegradeLevel::locked || access->degrade == DegradeLevel::banned) return blocked();
    if (!access->matchesCurrent(token, problemIndex, isLastProblem))
        return refusal(kProgressChanged, ErrorType::InvalidOperationError);
    const Uuid id = access->nodeOfToken.at(token);
    const auto now = nowMs();
    access->schedule(id, type, now);
    access->reviewedThisPass.insert(id);
    const bool wrong = type == UnderstandType::wrong;
    const auto grant = wrong ? access->readerFlow(access->firstFlowOf(id)) : nullptr;
    const auto parent = access->parentOf(id);
    const bool backToParent = wrong && parent && access->nodes.at(*parent)->kind() == ServerNodeKind::problem &&
                              access->learned.contains(*parent) && !access->reviewedThisPass.contains(*parent);
    const auto due = access->dueReviews(now);
    Ptr<ReviewStackItem> nextItem;
    std::optional<QString> nextToken;
    if (backToParent) {
        nextToken = access->tokenOfNode.at(*parent);
        access->named = {*parent};
    } else if (!due.empty()) {
        nextItem = access->reviewItem(due.front());
        access->named = {due.front()};
    } else {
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
