/*
 * Checks how a node's sync look is derived by comparing its current record with the one last
 * loaded. Two helpers set the stage: loaded() builds a state whose snapshot and baseline agree,
 * and edited() swaps the snapshot's nodes and id sets while the baseline stays. On these the tests
 * build up from the content fingerprint, through the difference from the baseline, to the visual
 * state with its drafts, rollback and readiness. The last test covers the signature and its key,
 * which must move whenever one of those inputs does.
 */
#include "spectrum_editor/views/workspace/logic/node_sync_state.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace workspace {
namespace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::NodeSyncVisualState;
using namespace editor::testing;

// Makes each given node a root, in the given order. The ids are gathered before the vector is
// moved into the spectrum, since nothing can be read from it afterwards.
EditMindmapState loaded(std::vector<NodePtr> nodes) {
    std::vector<editor::Uuid> roots;
    for (const auto& n : nodes) roots.push_back(n->id());
    return editor::buildInitialEditMindmapState({.loaded = editSpectrum(spectrum(std::move(nodes), roots))});
}

// The state with the snapshot's nodes replaced, and changed and pending ids.
EditMindmapState edited(const EditMindmapState& state, std::vector<NodePtr> nodes, std::vector<editor::Uuid> changed,
                        std::vector<editor::Uuid> pending = {}) {
    // The changed ids are taken as given, not worked out from the nodes, so a test can name a node
    // as changed whose content is the same as before. The state's spectrum, which serves as the
    // baseline, is not touched.
    const auto snapshot = state.snapshot().copyWith(
        editor::IdSet::of(pending),
        {.nodes = editor::NodeList(std::move(nodes)), .changedNodeIds = editor::IdSet::of(changed)});
    return state.copyWith({.snapshot = snapshot});
}

TEST(NodeContentFingerprint, WritesTheContentKeysInOrder) {
    const auto content = editor::models::ProblemContent::create(
        {.id = id(5), .content = QStringLiteral("c"), .answer = QStringLiteral("a"),
         .cosIndexes = std::vector<editor::CosIndexPtr>{}, .tempId = QStringLiteral("t")});
    const auto withProblem = editor::models::ServerNode::create(
        {.id = id(1),
         .childrenIds = ids({2}),
         .title = QStringLiteral("题"),
         .kind = editor::models::ServerNodeKind::problem,
         .tags = std::vector<QString>{QStringLiteral("tag")},
         .problems = std::vector<editor::ProblemPtr>{
             editor::models::Problem::create({.content = content, .contentId = id(5), .needUpdate = true})}});
    const QString uuid5 = id(5).toString();
    // Fields without a value are written as null rather than left out, as introBody and name show.
    // A single arg() call fills both places marked %1, because QString replaces every occurrence
    // of the lowest marker; the content id and the stored content's id are the same here.
    EXPECT_EQ(nodeContentFingerprint(*withProblem),
              QStringLiteral("{\"kind\":\"problem\",\"title\":\"题\",\"introBody\":null,\"problems\":[{\"name\":null,"
                             "\"contentId\":\"%1\",\"needUpdate\":true,\"content\":{\"id\":\"%1\",\"tempId\":\"t\","
                             "\"content\":\"c\",\"answer\":\"a\",\"cosIndexes\":[]}}]}")
                  .arg(uuid5));
    // Children and tags are not content.
    const auto moved = withProblem->copyWith({.childrenIds = ids({}), .tags = std::vector<QString>{}});
    EXPECT_EQ(nodeContentFingerprint(*moved), nodeContentFingerprint(*withProblem));
}

// A changed node differs from its baseline exactly when the two write
// different fingerprints: one case for each field the fingerprint holds, and
// some it leaves out.
TEST(NodeDiffersFromBaseline, ExactlyWhenTheFingerprintsDiffer) {
    const auto cos = [](const char* key) {
        return editor::models::CosIndex::create({.stringUuidKey = QString::fromLatin1(key), .contentType = "image/png"});
    };
    // The defaults plus one media entry describe the baseline node. A case alters a copy of them,
    // so a difference in the result can be traced to that one change.
    struct Parts {
        QString title = QStringLiteral("题");
        editor::models::ServerNodeKind kind = editor::models::ServerNodeKind::problem;
        std::optional<QString> intro;
        std::optional<QString> name;
        // Kept apart from storedId, though both start as id 5, so that a case can move the
        // problem's reference or the stored content's own id without the other.
        std::optional<editor::Uuid> contentId = id(5);
        bool needUpdate = false;
        std::optional<editor::Uuid> storedId = id(5);
        std::optional<QString> tempId;
        QString content = QStringLiteral("c");
        QString answer = QStringLiteral("a");
        std::vector<editor::CosIndexPtr> cosIndexes;
        // How many problems to make. They are built alike, so a value of 2 adds a second problem
        // equal to the first and what differs is the length of the list.
        int problems = 1;
        std::vector<QString> tags;
        std::vector<editor::Uuid> children;
    };
    // Each record gets id 1, so whatever the parts say it is looked up against the same baseline
    // node.
    const auto make = [](const Parts& p) {
        std::vector<editor::ProblemPtr> problems;
        for (int i = 0; i < p.problems; ++i)
            problems.push_back(editor::models::Problem::create(
                {.name = p.name,
                 .content = editor::models::ProblemContent::create({.id = p.storedId,
                                                                    .content = p.content,
                                                                    .answer = p.answer,
                                                                    .cosIndexes = p.cosIndexes,
                                                                    .tempId = p.tempId}),
                 .contentId = p.contentId,
                 .needUpdate = p.needUpdate}));
        return editor::models::ServerNode::create({.id = id(1),
                                                   .childrenIds = p.children,
                                                   .title = p.title,
                                                   .kind = p.kind,
                                                   .introBody = p.intro,
                                                   .tags = p.tags,
                                                   .problems = problems});
    };
    Parts base;
    // One media entry to start from lets the k2 case change a key at the same length, while the k3
    // case grows the list from one to two.
    base.cosIndexes = {cos("k1")};
    // A field added to the fingerprint needs a case here: without one, a comparison that overlooks
    // the field would still pass. The "nothing", "tags" and "children" cases cover the other side,
    // where both answers have to be no difference.
    const std::vector<std::pair<const char*, std::function<void(Parts&)>>> changes{
        {"nothing", [](Parts&) {}},
        {"the title", [](Parts& p) { p.title = QStringLiteral("新"); }},
        {"the kind", [](Parts& p) { p.kind = editor::models::ServerNodeKind::section; }},
        {"an intro", [](Parts& p) { p.intro = QString(); }},
        {"a problem name", [](Parts& p) { p.name = QStringLiteral("一"); }},
        {"the content id", [](Parts& p) { p.contentId = id(6); }},
        {"the update flag", [](Parts& p) { p.needUpdate = true; }},
        {"the stored content's id", [](Parts& p) { p.storedId = id(6); }},
        {"a temporary id", [](Parts& p) { p.tempId = QStringLiteral("t"); }},
        {"the content", [](Parts& p) { p.content = QStringLiteral("c2"); }},
        {"the answer", [](Parts& p) { p.answer = QString(); }},
        {"a media key", [&](Parts& p) { p.cosIndexes = {cos("k2")}; }},
        {"one more media", [&](Parts& p) { p.cosIndexes.push_back(cos("k3")); }},
        {"one more problem", [](Parts& p) { p.problems = 2; }},
        {"tags", [](Parts& p) { p.tags = {QStringLiteral("重点")}; }},
        {"children", [](Parts& p) { p.children = ids({2}); }},
    };
    const auto baseline = make(base);
    const auto state = loaded({baseline});
    for (const auto& [what, change] : changes) {
        // Starts from the baseline parts again in each round, so that changes do not pile up from
        // case to case.
        Parts parts = base;
        change(parts);
        const auto current = make(parts);
        // Id 1 is marked as changed even when nothing differs, so the answer has to come from
        // comparing content and not from the mark.
        const auto now = edited(state, {current}, ids({1}));
        // The expected value is computed from the two fingerprints instead of being written in the
        // table. With a new title both sides are true; with new tags both are false.
        EXPECT_EQ(nodeDiffersFromBaseline(now, current),
                  nodeContentFingerprint(*current) != nodeContentFingerprint(*baseline))
            << what;
    }
}

// The node is given by its number, which id() turns into the Uuid looked up in the case's own
// state.
struct SyncCase {
    const char* what;
    EditMindmapState state;
    int node;
    bool pendingDraft;
    NodeSyncVisualState expected;
};

TEST(AuthorNodeSyncVisualState, FollowsDraftsPendingIdsAndTheBaseline) {
    const auto base = loaded({node(1, {}, QStringLiteral("a")), problemNode(2, {problem(7)}), node(3)});
    const auto retitled = node(1, {}, QStringLiteral("b"));
    // A separate record with the same title as the loaded one, so finding it synced takes a
    // comparison of content and not of pointers.
    const auto reverted = node(1, {}, QStringLiteral("a"));
    // Its problem has no stored id. The case using it passes no changed ids, so the missing id
    // alone has to make the node count as not synced.
    const auto unstored = problemNode(2, {problem(std::nullopt)});
    const std::vector<SyncCase> cases = {
        {"as loaded", base, 1, false, NodeSyncVisualState::synced},
        {"an open session with a draft", base, 1, true, NodeSyncVisualState::unsavedDraft},
        {"pending in the snapshot", edited(base, base.snapshot().nodes().vector(), {}, ids({3})), 3, false,
         NodeSyncVisualState::unsavedDraft},
        {"retitled", edited(base, {retitled, base.findNode(id(2)), base.findNode(id(3))}, ids({1})), 1, false,
         NodeSyncVisualState::savedNotSynced},
        {"changed and reverted by hand", edited(base, {reverted, base.findNode(id(2)), base.findNode(id(3))}, ids({1})),
         1, false, NodeSyncVisualState::synced},
        {"a problem never stored", edited(base, {base.findNode(id(1)), unstored, base.findNode(id(3))}, {}), 2, false,
         NodeSyncVisualState::savedNotSynced},
        {"a new node", edited(base, {base.findNode(id(1)), base.findNode(id(2)), base.findNode(id(3)), node(4)},
                              ids({4})),
         4, false, NodeSyncVisualState::savedNotSynced},
    };
    for (const auto& c : cases) {
        // The node is looked up in the case's state and not in base, since node 4 exists in the
        // last case alone.
        const auto state = authorNodeSyncVisualState(
            {.ready = true, .hasPendingDraft = c.pendingDraft, .state = &c.state, .node = c.state.findNode(id(c.node))});
        EXPECT_EQ(state, c.expected) << c.what;
    }
    // The given record is replaced by the state's current one.
    const auto retitledState = edited(base, {retitled, base.findNode(id(2)), base.findNode(id(3))}, ids({1}));
    EXPECT_EQ(authorNodeSyncVisualState({.ready = true, .state = &retitledState, .node = base.findNode(id(1))}),
              NodeSyncVisualState::savedNotSynced);
    // Rollback overrides the comparison: the same state without it gave savedNotSynced just above.
    EXPECT_EQ(authorNodeSyncVisualState({.ready = true, .rollback = true, .state = &retitledState,
                                         .node = retitled}),
              NodeSyncVisualState::synced);
    // When not ready the answer is no state at all, which callers must keep apart from synced.
    EXPECT_EQ(authorNodeSyncVisualState({.ready = false, .state = &base, .node = retitled}), std::nullopt);
}

TEST(NodeSyncReady, MatchesTheRoutesSpectrum) {
    const auto state = loaded({node(1)});  // spectrum id 7
    using app::MindmapEditorMode;
    // In editable mode the route's id has to equal the loaded spectrum's id: 7 matches, while 8 or
    // no id does not.
    EXPECT_TRUE(nodeSyncReady(MindmapEditorMode::editable, 7, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::editable, 8, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::editable, std::nullopt, &state));
    // In errata mode a missing route id does not stand in the way, but a state is still needed, as
    // the next line shows.
    EXPECT_TRUE(nodeSyncReady(MindmapEditorMode::errata, std::nullopt, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::errata, std::nullopt, nullptr));
}

TEST(NodeSyncSignature, ChangesWithEveryInput) {
    const auto base = loaded({node(1, {}, QStringLiteral("a"))});
    EXPECT_EQ(nodeSyncSignature(nullptr, id(1)), std::nullopt);
    // A node the state does not hold still gets a signature. No value is kept for the case where
    // there is no state, so the two cannot be mixed up.
    EXPECT_EQ(nodeSyncSignature(&base, id(9)), QStringLiteral("missing:false:false:1"));
    const auto signature = nodeSyncSignature(&base, id(1));
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->startsWith(QStringLiteral("false|false|true||"))) << signature->toStdString();
    const auto retitled = edited(base, {node(1, {}, QStringLiteral("b"))}, ids({1}));
    EXPECT_NE(nodeSyncSignature(&retitled, id(1)), signature);
    // Keeps the same node records and alters the pending ids alone, so the signature cannot rest
    // on the node's content only.
    const auto pending = edited(base, base.snapshot().nodes().vector(), {}, ids({1}));
    EXPECT_NE(nodeSyncSignature(&pending, id(1)), signature);

    // The key the providers watch moves with the text, and stays put for
    // a new state over the same records.
    const auto key = nodeSyncSignatureKey(&base, id(1));
    EXPECT_EQ(nodeSyncSignatureKey(nullptr, id(1)), std::nullopt);
    // An empty patch gives a new state object over the same records. If the key moved here,
    // watchers would be woken by states in which nothing about the node had changed.
    const auto copy = base.copyWith({});
    EXPECT_EQ(nodeSyncSignatureKey(&copy, id(1)), key);
    EXPECT_NE(nodeSyncSignatureKey(&retitled, id(1)), key);
    EXPECT_NE(nodeSyncSignatureKey(&pending, id(1)), key);
    // Replaces the node in the spectrum while the snapshot keeps its record titled "a". The key
    // must move all the same, because the look depends on both sides of the comparison.
    const auto resynced = base.copyWith({.spectrum = base.spectrum()->copyWith(
                                             {.nodes = std::vector<NodePtr>{node(1, {}, QStringLiteral("c"))}})});
    EXPECT_NE(nodeSyncSignatureKey(&resynced, id(1)), key) << "a new baseline record";
    EXPECT_NE(nodeSyncSignatureKey(&base, id(9)), key);
}

}  // namespace
}  // namespace workspace
