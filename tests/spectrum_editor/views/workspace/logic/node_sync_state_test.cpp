#include "spectrum_editor/views/workspace/logic/node_sync_state.h"

#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

namespace workspace {
namespace {

using editor::EditMindmapState;
using editor::NodePtr;
using editor::NodeSyncVisualState;
using namespace editor::testing;

EditMindmapState loaded(std::vector<NodePtr> nodes) {
    std::vector<editor::Uuid> roots;
    for (const auto& n : nodes) roots.push_back(n->id());
    return editor::buildInitialEditMindmapState({.loaded = editSpectrum(spectrum(std::move(nodes), roots))});
}

// The state with the snapshot's nodes replaced, and changed and pending ids.
EditMindmapState edited(const EditMindmapState& state, std::vector<NodePtr> nodes, std::vector<editor::Uuid> changed,
                        std::vector<editor::Uuid> pending = {}) {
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
    EXPECT_EQ(nodeContentFingerprint(*withProblem),
              QStringLiteral("{\"kind\":\"problem\",\"title\":\"题\",\"introBody\":null,\"problems\":[{\"name\":null,"
                             "\"contentId\":\"%1\",\"needUpdate\":true,\"content\":{\"id\":\"%1\",\"tempId\":\"t\","
                             "\"content\":\"c\",\"answer\":\"a\",\"cosIndexes\":[]}}]}")
                  .arg(uuid5));
    // Children and tags are not content.
    const auto moved = withProblem->copyWith({.childrenIds = ids({}), .tags = std::vector<QString>{}});
    EXPECT_EQ(nodeContentFingerprint(*moved), nodeContentFingerprint(*withProblem));
}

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
    const auto reverted = node(1, {}, QStringLiteral("a"));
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
        const auto state = authorNodeSyncVisualState(
            {.ready = true, .hasPendingDraft = c.pendingDraft, .state = &c.state, .node = c.state.findNode(id(c.node))});
        EXPECT_EQ(state, c.expected) << c.what;
    }
    // The given record is replaced by the state's current one.
    const auto retitledState = edited(base, {retitled, base.findNode(id(2)), base.findNode(id(3))}, ids({1}));
    EXPECT_EQ(authorNodeSyncVisualState({.ready = true, .state = &retitledState, .node = base.findNode(id(1))}),
              NodeSyncVisualState::savedNotSynced);
    EXPECT_EQ(authorNodeSyncVisualState({.ready = true, .rollback = true, .state = &retitledState,
                                         .node = retitled}),
              NodeSyncVisualState::synced);
    EXPECT_EQ(authorNodeSyncVisualState({.ready = false, .state = &base, .node = retitled}), std::nullopt);
}

TEST(NodeSyncReady, MatchesTheRoutesSpectrum) {
    const auto state = loaded({node(1)});  // spectrum id 7
    using app::MindmapEditorMode;
    EXPECT_TRUE(nodeSyncReady(MindmapEditorMode::editable, 7, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::editable, 8, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::editable, std::nullopt, &state));
    EXPECT_TRUE(nodeSyncReady(MindmapEditorMode::errata, std::nullopt, &state));
    EXPECT_FALSE(nodeSyncReady(MindmapEditorMode::errata, std::nullopt, nullptr));
}

TEST(NodeSyncSignature, ChangesWithEveryInput) {
    const auto base = loaded({node(1, {}, QStringLiteral("a"))});
    EXPECT_EQ(nodeSyncSignature(nullptr, id(1)), std::nullopt);
    EXPECT_EQ(nodeSyncSignature(&base, id(9)), QStringLiteral("missing:false:false:1"));
    const auto signature = nodeSyncSignature(&base, id(1));
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->startsWith(QStringLiteral("false|false|true||"))) << signature->toStdString();
    const auto retitled = edited(base, {node(1, {}, QStringLiteral("b"))}, ids({1}));
    EXPECT_NE(nodeSyncSignature(&retitled, id(1)), signature);
    const auto pending = edited(base, base.snapshot().nodes().vector(), {}, ids({1}));
    EXPECT_NE(nodeSyncSignature(&pending, id(1)), signature);

    // The key the providers watch moves with the text, and stays put for
    // a new state over the same records.
    const auto key = nodeSyncSignatureKey(&base, id(1));
    EXPECT_EQ(nodeSyncSignatureKey(nullptr, id(1)), std::nullopt);
    const auto copy = base.copyWith({});
    EXPECT_EQ(nodeSyncSignatureKey(&copy, id(1)), key);
    EXPECT_NE(nodeSyncSignatureKey(&retitled, id(1)), key);
    EXPECT_NE(nodeSyncSignatureKey(&pending, id(1)), key);
    const auto resynced = base.copyWith({.spectrum = base.spectrum()->copyWith(
                                             {.nodes = std::vector<NodePtr>{node(1, {}, QStringLiteral("c"))}})});
    EXPECT_NE(nodeSyncSignatureKey(&resynced, id(1)), key) << "a new baseline record";
    EXPECT_NE(nodeSyncSignatureKey(&base, id(9)), key);
}

}  // namespace
}  // namespace workspace
