/*
 * Judges how a node stands against the record of the same id in the state's spectrum, and gives
 * watchers a value that tells them when to judge again. Content is compared in two matching forms:
 * a JSON text memoized per node record, which goes into the text signature, and a field by field
 * comparison that answers without writing JSON. The baseline lookup and the key's serial both come
 * from one table per spectrum record. The memos and the serial counter are function statics,
 * shared by all calls.
 */
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"

#include "platform/json/json.h"
#include "platform/json/json_text.h"
#include "spectrum_editor/session/index/id_slot_table.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/workspace/logic/record_identity_memo.h"
#include "spectrum_editor/views/workspace/logic/structure_draft_view.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace workspace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::Uuid;
using platform::json::Json;

namespace {

// An absent text is written as null and an empty one as "", so the two give different
// fingerprints.
Json optionalText(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

Json optionalId(const std::optional<Uuid>& id) { return id ? Json(id->toString()) : Json(nullptr); }

// The cos indexes keep their list order, so reordering them changes the fingerprint. A field added
// here belongs in sameContent too.
Json contentJson(const editor::ContentPtr& content) {
    if (!content) return nullptr;
    Json cosIndexes = Json::array();
    for (const auto& cos : content->cosIndexes()) cosIndexes.push_back(cos->stringUuidKey());
    Json json = Json::object();
    json["id"] = optionalId(content->id());
    json["tempId"] = optionalText(content->tempId());
    json["content"] = content->content();
    json["answer"] = content->answer();
    json["cosIndexes"] = std::move(cosIndexes);
    return json;
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Problems are written in list order, so moving one changes the text. A field added here must also
// be compared in sameFingerprint, or the signature and nodeDiffersFromBaseline would disagree
// about what counts as a change.
QString computeFingerprint(const editor::models::ServerNode& node) {
    Json problems = Json::array();
    for (const auto& problem : node.problems()) {
        Json json = Json::object();
        json["name"] = optionalText(problem->name());
        json["contentId"] = optionalId(problem->contentId());
        json["needUpdate"] = problem->needUpdate();
        json["content"] = contentJson(problem->content());
        problems.push_back(std::move(json));
    }
    Json json = Json::object();
    json["kind"] = protocol::enumWireName(node.kind());
    json["title"] = node.title();
    json["introBody"] = optionalText(node.introBody());
    json["problems"] = std::move(problems);
    return platform::json::toQString(platform::json::encode(json));
}

// The baseline's nodes by id, first node of an id kept; one table per
// spectrum record, so every node's lookup after an edit is a probe into one
// flat array. It points into the spectrum's node list, which outlives every
// lookup through it.
struct BaselineTable {
    // Maps an id to its index in nodes.
    editor::IdSlotTable places;
    std::vector<const NodePtr*> nodes;
    // Tells this spectrum record from every other one seen in this run, a
    // later record at a freed address included (the memo checks its owner).
    std::uint64_t serial = 0;
};

const BaselineTable& baselineTableOf(const editor::SpectrumPtr& spectrum) {
    static RecordIdentityMemo<editor::models::Spectrum, BaselineTable> memo;
    static std::uint64_t serials = 0;
    return memo.get(spectrum, [](const editor::models::Spectrum& record) {
        // Counting up before use makes the first serial 1, which leaves 0 free for a key without a
        // spectrum.
        BaselineTable table{editor::IdSlotTable(record.nodes().size()), {}, ++serials};
        for (const auto& node : record.nodes()) {
            const auto next = static_cast<std::uint32_t>(table.nodes.size());
            // For an id already present, insert gives back the earlier index. With ids A, B, A the
            // second A is offered 2 but gets 0, so it is skipped and nodes stays at two entries,
            // in step with the indexes handed out.
            if (table.places.insert(node->id(), next) == next) table.nodes.push_back(&node);
        }
        return table;
    });
}

// Whether the two nodes write the same fingerprint, field by field: what the
// fingerprint's JSON holds, compared without writing it, since every edit
// asks this of the edited node and its baseline.
bool sameContent(const editor::ContentPtr& a, const editor::ContentPtr& b) {
    // An absent content equals only another absent one; past this line both can be dereferenced.
    if (!a || !b) return !a && !b;
    if (a == b) return true;
    if (a->id() != b->id() || a->tempId() != b->tempId() || a->content() != b->content() || a->answer() != b->answer())
        return false;
    const auto& x = a->cosIndexes();
    const auto& y = b->cosIndexes();
    // Passing both ends makes lists of different length unequal, even when one begins with the
    // whole of the other.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const auto& p, const auto& q) { return p->stringUuidKey() == q->stringUuidKey(); });
}

bool sameFingerprint(const editor::models::ServerNode& a, const editor::models::ServerNode& b) {
    if (&a == &b) return true;
    if (a.kind() != b.kind() || a.title() != b.title() || a.introBody() != b.introBody()) return false;
    const auto& x = a.problems();
    const auto& y = b.problems();
    // A problem record shared by both nodes is equal without looking at its fields, so after a
    // small edit mostly the replaced problems cost a comparison.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
        return p == q || (p->name() == q->name() && p->contentId() == q->contentId() &&
                          p->needUpdate() == q->needUpdate() && sameContent(p->content(), q->content()));
    });
}

// Relies on node records never changing: the text is memoized by record, and an altered record
// would keep its old one.
const QString& fingerprintOf(const NodePtr& node) {
    static RecordIdentityMemo<editor::models::ServerNode, QString> memo;
    return memo.get(node, computeFingerprint);
}

}  // namespace

// Bypasses the memo, which is asked with a shared pointer, so each call encodes the node anew.
QString nodeContentFingerprint(const editor::models::ServerNode& node) { return computeFingerprint(node); }

// Null without a spectrum or when the id is not in it, as for a node added since. Holding the
// result keeps the whole spectrum record alive.
NodePtr baselineNodeOf(const EditMindmapState& state, const Uuid& id) {
    if (!state.spectrum()) return nullptr;
    const auto& table = baselineTableOf(state.spectrum());
    const auto slot = table.places.find(id);
    // Shares the spectrum's ownership: no counter beside the scattered node
    // is written.
    return slot ? NodePtr(state.spectrum(), table.nodes[*slot]->get()) : nullptr;
}

bool nodeDiffersFromBaseline(const EditMindmapState& state, const NodePtr& given) {
    // The caller's record may be older than the state's, so it serves only when the state has none
    // for the id.
    const NodePtr node = state.findNodeOr(given->id(), given);
    const auto& snapshot = state.snapshot();
    if (snapshot.pendingNodeIds().contains(node->id())) return true;
    const NodePtr baseline = baselineNodeOf(state, node->id());
    if (!baseline) return true;
    // Asked before the changed flag, so such a node differs even when it is not marked as changed.
    if (nodeHasProblemWithoutContent(*node)) return true;
    // An unmarked node counts as equal without a look at its content, so an edit shows only if its
    // id is in changedNodeIds.
    if (!snapshot.changedNodeIds().contains(node->id())) return false;
    // A title taken from "A" to "B" and back to "A" may leave the id marked, yet compares equal
    // here and gives false.
    return !sameFingerprint(*node, *baseline);
}

std::optional<QString> nodeSyncSignature(const EditMindmapState* state, const Uuid& id) {
    if (!state) return std::nullopt;
    const auto& snapshot = state->snapshot();
    const bool changed = snapshot.changedNodeIds().contains(id);
    const bool pending = snapshot.pendingNodeIds().contains(id);
    const NodePtr node = state->findNode(id);
    if (!node) {
        const auto baselineCount = state->spectrum() ? state->spectrum()->nodes().size() : 0;
        // A pending, unchanged id with 12 baseline nodes gives "missing:false:true:12".
        return QStringLiteral("missing:%1:%2:%3").arg(boolText(changed), boolText(pending)).arg(baselineCount);
    }
    const NodePtr baseline = baselineNodeOf(*state, id);
    QStringList problems;
    // A problem without a content id that needs an update adds ":true".
    for (const auto& problem : node->problems())
        problems << (problem->contentId() ? problem->contentId()->toString() : QString()) + QLatin1Char(':') +
                        boolText(problem->needUpdate());
    // An unmarked node without problems that equals its baseline gives "false|false|true||", then
    // its fingerprint twice with a bar between.
    return QStringList{boolText(changed),
                       boolText(pending),
                       boolText(static_cast<bool>(baseline)),
                       problems.join(QLatin1Char(',')),
                       fingerprintOf(node),
                       baseline ? fingerprintOf(baseline) : QStringLiteral("missing")}
        .join(QLatin1Char('|'));
}

std::optional<NodeSyncSignatureKey> nodeSyncSignatureKey(const EditMindmapState* state, const Uuid& id) {
    if (!state) return std::nullopt;
    const auto& snapshot = state->snapshot();
    NodeSyncSignatureKey key{.changed = snapshot.changedNodeIds().contains(id),
                             .pending = snapshot.pendingNodeIds().contains(id),
                             .node = state->findNode(id)};
    if (!key.node) {
        // The early return leaves baselineSerial at 0; as in the text signature, only the flags
        // and this count speak for a missing node.
        key.missingWithBaselineCount = state->spectrum() ? state->spectrum()->nodes().size() : 0;
        return key;
    }
    // A baseline record belongs to its spectrum record, which the serial
    // names: the same serial means the same baseline for this id.
    if (state->spectrum()) key.baselineSerial = baselineTableOf(state->spectrum()).serial;
    return key;
}

bool nodeSyncReady(app::MindmapEditorMode mode, std::optional<std::int64_t> routeSpectrumId,
                   const EditMindmapState* state) {
    if (!state || !state->spectrum() || !state->spectrum()->id()) return false;
    // A route id decides alone, whatever the mode: route 7 accepts spectrum 7 and refuses 8, in
    // errata too.
    if (routeSpectrumId) return *state->spectrum()->id() == *routeSpectrumId;
    return mode == app::MindmapEditorMode::errata;
}

std::optional<editor::NodeSyncVisualState> authorNodeSyncVisualState(const AuthorNodeSyncInputs& in) {
    if (!in.ready) return std::nullopt;
    // Comes before the null checks, so rollback answers synced even without a state or node.
    if (in.rollback) return editor::NodeSyncVisualState::synced;
    if (!in.state || !in.node) return std::nullopt;
    const NodePtr node = in.state->findNodeOr(in.node->id(), in.node);
    // Pending counts twice: it is passed on as its own flag and also makes nodeDiffersFromBaseline
    // true, so the last argument is false for a pending node.
    const bool pending = in.state->snapshot().pendingNodeIds().contains(node->id());
    return editor::nodeSyncSummaryForNode(node, in.hasPendingDraft, pending, in.state->isSavedLocally(),
                                          !nodeDiffersFromBaseline(*in.state, node))
        .visualState;
}

}  // namespace workspace
