/*
 * Builds the small records the edit model's tests work on. id() turns a number into a fixed Uuid,
 * and the other builders name nodes, contents, segments and flows through it, so a test can state
 * an expected id without keeping the object. The pieces nest: problems go into nodes, nodes and
 * flows into a spectrum, and that into an edit spectrum. No builder keeps state, so equal numbers
 * give equal ids.
 */
#include "fixtures.h"

#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace editor::testing {

using namespace models;

Uuid id(int n) {
    // 00000000-0000-4000-8000-<n in twelve decimal digits>, built without
    // parsing so that the 100,000-node fixtures stay quick.
    Uuid::Bytes bytes{};
    // Bytes 6 and 8 hold the version and variant marks of the Uuid. The loop writes hex digits 20
    // to 31, which are bytes 10 to 15, so it never touches them.
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    long long rest = n;
    for (int digit = 0; digit < 12; ++digit, rest /= 10) {
        const int value = static_cast<int>(rest % 10);
        // Fills from the last digit backwards. For id(12) the first round puts 2 into nibble 31,
        // the low half of byte 15, and the second puts 1 into nibble 30, its high half: the byte
        // is 0x12 and prints as the decimal number. n must not be negative, since % would then
        // give negative digits.
        const int nibble = 31 - digit;  // hex digits 20..31 of the 32
        auto& byte = bytes[static_cast<std::size_t>(nibble / 2)];
        byte = static_cast<std::uint8_t>(nibble % 2 ? (byte & 0xF0) | value : (byte & 0x0F) | (value << 4));
    }
    return Uuid(bytes);
}

std::vector<Uuid> idsOf(const std::vector<NodePtr>& nodes) {
    std::vector<Uuid> result;
    for (const auto& n : nodes) result.push_back(n->id());
    return result;
}

std::vector<Uuid> ids(std::initializer_list<int> numbers) {
    std::vector<Uuid> result;
    for (const int n : numbers) result.push_back(id(n));
    return result;
}

// An empty title is replaced by one made from the number, "节点7" for 7, so a node with an empty
// title cannot be made here.
NodePtr nodeWithChildren(int n, const std::vector<Uuid>& children, const QString& title) {
    return ServerNode::create({.id = id(n),
                               .childrenIds = children,
                               .title = title.isEmpty() ? QStringLiteral("节点%1").arg(n) : title,
                               .kind = ServerNodeKind::directory,
                               .problems = std::vector<ProblemPtr>{}});
}

NodePtr node(int n, std::initializer_list<int> children, const QString& title) {
    return nodeWithChildren(n, ids(children), title);
}

NodePtr problemNode(int n, std::vector<ProblemPtr> problems, std::initializer_list<int> children) {
    return ServerNode::create({.id = id(n),
                               .childrenIds = ids(children),
                               .title = QStringLiteral("题型%1").arg(n),
                               .kind = ServerNodeKind::problem,
                               .problems = std::move(problems)});
}

// One cid serves both the content and the problem, so the two ids agree: 50 gives id(50) in both,
// and no number leaves both unset.
ProblemPtr problem(std::optional<int> contentId, const QString& content, const QString& answer,
                   std::optional<QString> tempId) {
    std::optional<Uuid> cid;
    if (contentId) cid = id(*contentId);
    auto body = ProblemContent::create({.id = cid,
                                        .content = content,
                                        .answer = answer,
                                        .cosIndexes = std::vector<CosIndexPtr>{},
                                        .tempId = std::move(tempId)});
    return Problem::create({.name = QStringLiteral("题目"), .content = body, .contentId = cid});
}

ProblemPtr problemById(int contentId) {
    return Problem::create({.name = QStringLiteral("题目"), .contentId = id(contentId)});
}

QString nodeRefDelta(std::initializer_list<int> referenced) {
    platform::json::Json ops = platform::json::Json::array();
    for (const int n : referenced) {
        // The reference is JSON text within JSON text: payload becomes a string inside custom, and
        // custom a string inside the insert op. A reader has to decode level by level.
        const platform::json::Json payload = {{"id", id(n).toUtf8()}, {"title", "子节点"}};
        const platform::json::Json custom = {{"nodes", platform::json::encode(payload)}};
        ops.push_back({{"insert", {{"custom", platform::json::encode(custom)}}}});
    }
    // Added after the loop, so an empty list still gives a document of one op.
    ops.push_back({{"insert", "\n"}});
    return platform::json::toQString(platform::json::encode(ops));
}

// Flow 1 with three segments has the id id(901) and the segments id(1010) to id(1012). Beyond ten
// segments the numbers run into the next flow's: segment 10 of flow 1 would be id(1020), the first
// of flow 2.
FlowPtr flow(SolutionFlowScopeKind kind, const QString& scopeRefId, int segments, int flowNumber) {
    std::vector<SegmentPtr> list;
    std::vector<EdgePtr> edges;
    for (int i = 0; i < segments; ++i) {
        list.push_back(
            SolutionSegment::create({.id = id(1000 + flowNumber * 10 + i),
                                     .role = i == 0 ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                                     .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{}}));
        // The first segment has no predecessor, so n segments get n - 1 edges.
        if (i > 0)
            edges.push_back(SolutionSegmentEdge::create({.fromSegmentId = list[i - 1]->id(),
                                                         .toSegmentId = list[i]->id(),
                                                         .edgeType = SolutionSegmentEdgeType::next}));
    }
    return SolutionFlow::create({.id = id(900 + flowNumber),
                                 .scopeKind = kind,
                                 .scopeRefId = scopeRefId,
                                 .segments = std::move(list),
                                 .edges = std::move(edges),
                                 .refs = std::vector<Ptr<SolutionFlowNodeRef>>{}});
}

Ptr<Spectrum> spectrum(std::vector<NodePtr> nodes, std::vector<Uuid> rootOrder, std::vector<FlowPtr> flows) {
    return Spectrum::create({.id = 7,
                             .spectrumName = QStringLiteral("力学"),
                             .description = QString(),
                             .nodes = std::move(nodes),
                             .rootNodeOrder = std::move(rootOrder),
                             .spectrumVersion = 3,
                             .solutionFlows = std::move(flows)});
}

EditSpectrumPtr editSpectrum(Ptr<Spectrum> spectrum, std::vector<Uuid> pasted, std::vector<Uuid> removed) {
    // spectrumId repeats the fixed id that spectrum() gives its record; change the two together.
    return EditSpectrum::create({.id = 70,
                                 .spectrumId = 7,
                                 .spectrum = std::move(spectrum),
                                 .displayOrder = 0,
                                 .pastedNodes = std::move(pasted),
                                 .removedNodes = std::move(removed),
                                 .problemContentNodeRef = std::vector<ContentRefPtr>{},
                                 .removedProblemContentIds = std::vector<Uuid>{},
                                 .violationMarkers = std::vector<MarkerPtr>{},
                                 .ownerId = id(99)});
}

}  // namespace editor::testing
