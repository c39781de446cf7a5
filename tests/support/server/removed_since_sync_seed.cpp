/*
 * Adds an invented earlier layer to an edit spectrum: nodes that the previous version held and the
 * current one lacks. The ids come first, fixed for the added nodes and looked up in the spectrum
 * for their parents. The previous node list is then copied, the parents are given the extra
 * children, and the removed nodes are appended. Last, the sync diff is extended to match and both
 * go back into the record through its JSON, leaving the input record as it was.
 */
#include "support/server/removed_since_sync_seed.h"

#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>

namespace testing_support {
namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// Pads the number to the twelve digits of the last UUID group, so seedId(11) ends in 000000000011
// and the ids are the same on each run.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("5eed0000-0000-4000-9000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// Wraps plain text as a rich-text delta with one insert that ends in a newline: "a" becomes
// {"ops":[{"insert":"a\n"}]}.
QString deltaOf(const QString& text) {
    return QString::fromStdString(platform::json::encode(
        Json::object({{"ops", Json::array({Json::object({{"insert", (text + QStringLiteral("\n")).toStdString()}})})}})));
}

// A removed problem node with one problem whose stem and answer the
// version before held, so that its snapshot page has something to show.
Ptr<ServerNode> removedProblem(const Uuid& id, const Uuid& contentId, const QString& title, const QString& stem,
                               const QString& answer) {
    // The content and the problem that refers to it must carry the same contentId, hence the one
    // parameter used for both.
    const auto content = ProblemContent::create({.id = contentId, .content = deltaOf(stem), .answer = deltaOf(answer), .cosIndexes = std::vector<Ptr<CosIndex>>{}});
    return ServerNode::create(
        {.id = id,
         .childrenIds = std::vector<Uuid>{},
         .title = title,
         .kind = ServerNodeKind::problem,
         .tags = std::vector<QString>{QStringLiteral("物理")},
         .problems = std::vector{Problem::create(
             {.name = QStringLiteral("第1题"), .content = content, .contentId = contentId, .needUpdate = false})}});
}

// The list must hold a node of this kind, because the search result is dereferenced without a
// check. The reference points into the list, so it is good only while the list lives.
const Ptr<ServerNode>& firstOfKind(const std::vector<Ptr<ServerNode>>& nodes, ServerNodeKind kind) {
    return *std::find_if(nodes.begin(), nodes.end(), [kind](const Ptr<ServerNode>& node) { return node->kind() == kind; });
}

}  // namespace

RemovedSinceSyncSeedIds removedSinceSyncSeedIds(const Ptr<EditSpectrum>& base) {
    const auto& nodes = base->spectrum()->nodes();
    return {.removedProblem = seedId(1),
            .removedSection = seedId(2),
            .removedSectionProblem = seedId(3),
            .problemParent = firstOfKind(nodes, ServerNodeKind::section)->id(),
            .sectionParent = firstOfKind(nodes, ServerNodeKind::directory)->id()};
}

Ptr<EditSpectrum> withRemovedSinceSyncSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto ids = removedSinceSyncSeedIds(editSpectrum);
    // An earlier layer that is already there is extended; without one, the current nodes stand in
    // as the previous version. Either way this is a separate list.
    std::vector<Ptr<ServerNode>> previous = editSpectrum->previousNodes().value_or(editSpectrum->spectrum()->nodes());
    for (auto& node : previous) {
        const bool problemParent = node->id() == ids.problemParent;
        if (!problemParent && node->id() != ids.sectionParent) continue;
        auto children = node->childrenIds();
        children.push_back(problemParent ? ids.removedProblem : ids.removedSection);
        // The changed copy replaces the pointer in this list only, so the current spectrum's node
        // does not gain the removed child.
        node = node->copyWith({.childrenIds = std::move(children)});
    }
    // The answer holds because the car stops after 10 / 2 = 5 s, before the 6 s asked about: 10² /
    // (2 × 2) = 25 m.
    previous.push_back(removedProblem(ids.removedProblem, seedId(11), QStringLiteral("旧版·匀变速直线运动 例4"),
                                      QStringLiteral("（已删除的题目）汽车以 10 m/s 的速度匀减速刹车，加速度大小为 2 m/s²，求 6 s 内的位移。"),
                                      QStringLiteral("先判断停车时间 5 s，位移 25 m。")));
    // The node list is flat: the section names its problem by id, and the problem's own node is
    // appended separately below. Crossing 120 m at 4 m/s gives that problem's 30 s.
    previous.push_back(ServerNode::create({.id = ids.removedSection,
                                           .childrenIds = std::vector{ids.removedSectionProblem},
                                           .title = QStringLiteral("旧版·相对运动"),
                                           .kind = ServerNodeKind::section,
                                           .introBody = deltaOf(QStringLiteral("（已删除的小节）相对速度与参考系的选择。")),
                                           .tags = std::vector<QString>{QStringLiteral("物理")},
                                           .problems = std::vector<Ptr<Problem>>{}}));
    previous.push_back(removedProblem(ids.removedSectionProblem, seedId(12), QStringLiteral("旧版·相对运动 例1"),
                                      QStringLiteral("（已删除的题目）小船渡河，船速 4 m/s，水速 3 m/s，河宽 120 m，求最短渡河时间。"),
                                      QStringLiteral("船头垂直河岸时最短，t = 30 s。")));

    const auto& diff = editSpectrum->syncDiff();
    std::vector<Uuid> edited = diff ? diff->editedNodeIds() : std::vector<Uuid>{};
    const auto& nodes = editSpectrum->spectrum()->nodes();
    // Looks for the first node whose first problem records a previous content id. Its id joins the
    // edited list unless the diff named it already, and a spectrum without such a node is
    // accepted.
    const auto stemChanged = std::find_if(nodes.begin(), nodes.end(), [](const Ptr<ServerNode>& node) {
        return !node->problems().empty() && node->problems().front()->previousContentId();
    });
    if (stemChanged != nodes.end() && std::find(edited.begin(), edited.end(), (*stemChanged)->id()) == edited.end())
        edited.push_back((*stemChanged)->id());
    std::vector<Uuid> removed = diff ? diff->removedNodeIds() : std::vector<Uuid>{};
    // The section's problem is listed besides the section itself, so the diff names all three
    // nodes added to the earlier layer.
    removed.insert(removed.end(), {ids.removedProblem, ids.removedSection, ids.removedSectionProblem});
    // The generated copy keeps the earlier layer, so it is written through
    // the record's JSON.
    Json doc = editSpectrum->toJson();
    Json earlier = Json::array();
    for (const auto& node : previous) earlier.push_back(node->toJson());
    doc["previousNodes"] = std::move(earlier);
    doc["syncDiff"] = SyncDiffSummary::create({.addedNodeIds = diff ? diff->addedNodeIds() : std::vector<Uuid>{},
                                               .removedNodeIds = std::move(removed),
                                               .editedNodeIds = std::move(edited)})
                          ->toJson();
    return EditSpectrum::fromJson(doc);
}

}  // namespace testing_support
