/*
 * Checks the cards built for the nodes that solution flows refer to, first through direct calls to
 * the build functions, then through a memo that counts its builds. Each test calls openLoaded()
 * before looking up nodes, since the lookups read the loaded snapshot, and passes node, scope kind
 * and reference string to a builder. The second fixture treats a direct build as the reference
 * result: after each edit the memo must give the same cards while its build count stays within a
 * stated budget.
 */
#include "workspace_fixture.h"

#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/cards/node_card_model.h"
#include "spectrum_editor/session/cards/node_card_model_memo.h"
#include "spectrum_editor/session/history/structure_edit.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/scripted_flow_logic.h"

namespace {

using namespace workspace_testing;
using protocol::models::SolutionFlowScopeKind;

class CardModelsTest : public WorkspaceTest {
protected:
    // The base set-up runs first. Registering the scripted logic hands back the one it replaces,
    // which is kept so that TearDown can restore it.
    void SetUp() override {
        WorkspaceTest::SetUp();
        previousLogic = editor::registerSolutionFlowLogic(std::make_shared<editor::testing::ScriptedFlowLogic>());
    }
    // Reverse order of SetUp: the registration is made outside the container, so the former logic
    // has to be put back for whatever test runs next in the process.
    void TearDown() override {
        editor::registerSolutionFlowLogic(previousLogic);
        WorkspaceTest::TearDown();
    }
    std::shared_ptr<const editor::SolutionFlowLogic> previousLogic;

    // Takes the first node with exactly one problem that already has a content id, so
    // problems()[0] and its content id can be used without further checks. The result is null if
    // the loaded data has no such node.
    [[nodiscard]] NodePtr problemNode() const {
        for (const auto& node : state().snapshot().nodes())
            if (node->problems().size() == 1 && node->problems()[0]->contentId()) return node;
        return nullptr;
    }
    [[nodiscard]] editor::PreviewContentArgs argsOf(const NodePtr& node, bool authorPreview = false) const {
        auto args = editor::buildPreviewContentArgs(state(), kSpectrumId, node);
        args.previewOnly = authorPreview;
        return args;
    }
    // Pushes a session whose draft differs from the stored node only in its title. The closure
    // owns the draft and returns the same one on each call; the workspace state itself is not
    // edited, so a card showing the draft title can only have got it from the session.
    editor::NodeEditSessionPtr openSession(const NodePtr& node, const QString& draftTitle) {
        auto session = std::make_shared<editor::NodeEditSession>();
        session->node = node;
        const auto draft = node->copyWith({.title = draftTitle});
        session->draftNode = [draft] { return draft; };
        container->read(editor::nodeEditSessionStackProvider.notifier())->push(session);
        return session;
    }
};

TEST_F(CardModelsTest, TheDesignatedNodeFollowsTheScope) {
    (void)openLoaded();
    const auto node = problemNode();
    const auto contentId = node->problems()[0]->contentId()->toString();
    const auto section = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto args = argsOf(section);
    struct Case {
        SolutionFlowScopeKind kind;
        QString ref;
        NodePtr expected;
    };
    // The arguments name the section node throughout, so the result depends on kind and reference
    // alone. A default Uuid stands for "no node" on both sides, which lets one comparison cover
    // found and not found without dereferencing null.
    for (const auto& [kind, ref, expected] : std::vector<Case>{
             {SolutionFlowScopeKind::section, section->id().toString(), section},
             {SolutionFlowScopeKind::section, QStringLiteral("not-a-uuid"), nullptr},
             {SolutionFlowScopeKind::problem, contentId, node},
             {SolutionFlowScopeKind::problem, QStringLiteral("temp-1"), nullptr}}) {
        const auto model = editor::buildProblemNodeCardModel(args, nullptr, nullptr, *container, kind, ref);
        EXPECT_EQ(model.node ? model.node->id() : protocol::Uuid(), expected ? expected->id() : protocol::Uuid())
            << ref.toStdString();
    }
    // The content was saved under a new id since: its old temporary id
    // still designates the node.
    container->read(app::state::problemIdMappingProvider.notifier())
        ->set({{QStringLiteral("temp-1"), *node->problems()[0]->contentId()}});
    // Same arguments and reference as the last case above, which gave no node; only the id mapping
    // has changed in between.
    const auto aliased =
        editor::buildProblemNodeCardModel(args, nullptr, nullptr, *container, SolutionFlowScopeKind::problem,
                                          QStringLiteral("temp-1"));
    ASSERT_TRUE(aliased.node);
    EXPECT_EQ(aliased.node->id(), node->id());
    // The section variant knows no aliases: it falls back to the local
    // arguments' own node.
    EXPECT_EQ(editor::buildSectionNodeCardModel(args, nullptr, nullptr, *container, SolutionFlowScopeKind::problem,
                                                QStringLiteral("temp-1"))
                  .node->id(),
              section->id());
}

TEST_F(CardModelsTest, LocalArgumentsSeeTheOpenSessionAndAnAuthorPreviewNever) {
    (void)openLoaded();
    // The subscription is held until the test ends, so the stack provider has a listener while the
    // session is pushed and read.
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto node = problemNode();
    const auto ref = node->problems()[0]->contentId()->toString();
    const auto session = openSession(node, QStringLiteral("草稿标题"));
    const auto local = editor::buildProblemNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                         SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(local.session, session);
    EXPECT_EQ(local.node->title(), QStringLiteral("草稿标题"));
    // Same node, reference and open session as before; only previewOnly differs, and the card goes
    // back to the stored title.
    const auto preview = editor::buildProblemNodeCardModel(argsOf(node, true), nullptr, nullptr, *container,
                                                           SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(preview.session, nullptr);
    EXPECT_EQ(preview.node->title(), node->title());
    // A remote source is not local either, and its flows are the ones shown.
    const editor::CardFlowSource remote{.flows = {}, .local = false};
    EXPECT_FALSE(editor::hasLocalFlows(argsOf(node), &remote));
    EXPECT_FALSE(editor::buildProblemNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                   SolutionFlowScopeKind::problem, ref, &remote)
                     .summary.flow);

    // Without a designated node, the session of the arguments' node names it.
    const auto fallback = editor::buildProblemNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                            SolutionFlowScopeKind::problem, QStringLiteral("nowhere"));
    // The reference matches nothing, as in the failing cases of the scope test, but here a session
    // is open for the arguments' node, so a node is found.
    ASSERT_TRUE(fallback.node);
    EXPECT_EQ(fallback.node->id(), node->id());
    // The section variant falls back to the arguments' own node.
    const auto own = editor::buildSectionNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                       SolutionFlowScopeKind::section, QStringLiteral("x"));
    EXPECT_EQ(own.node->id(), node->id());
    // The session for this node is still on the stack, yet the card made by the section fallback
    // carries none.
    EXPECT_EQ(own.session, nullptr);
}

TEST_F(CardModelsTest, TheMemoAnswersUnchangedInputsWithoutBuilding) {
    (void)openLoaded();
    const auto node = problemNode();
    const auto ref = node->problems()[0]->contentId()->toString();
    editor::NodeCardModelMemo memo;
    const auto args = argsOf(node);
    const auto first = memo.problemCard(args, nullptr, nullptr, *container, SolutionFlowScopeKind::problem, ref);
    const auto again = memo.problemCard(args, nullptr, nullptr, *container, SolutionFlowScopeKind::problem, ref);
    // Two calls with equal inputs raise the counter once; the second is answered with the first
    // result.
    EXPECT_EQ(memo.builds(), 1);
    EXPECT_EQ(again, first);
    // A direct build bypasses the memo and does not count, so it can serve as an independent
    // check.
    const auto fresh = editor::buildProblemNodeCardModel(args, nullptr, nullptr, *container,
                                                         SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(fresh.node, first->node);
    EXPECT_EQ(fresh.summary.stepLabels, first->summary.stepLabels);
    // Another index (an edit) builds again.
    notifier()->upsertNode(node->copyWith({.title = QStringLiteral("改过")}), std::nullopt);
    (void)memo.problemCard(argsOf(state().findNode(node->id())), nullptr, nullptr, *container,
                           SolutionFlowScopeKind::problem, ref);
    // The counter is cumulative: one build for the first pair of calls plus one after the edit.
    EXPECT_EQ(memo.builds(), 2);
}

}  // namespace

namespace {

// Every card of the memo against a fresh build, after each edit of a table:
// what a change of one node, a content moving to another node, a flow edit,
// a node added and an undo may change, and how little each builds again.
class CardMemoEditsTest : public CardModelsTest {
protected:
    // One entry per problem or section flow, in snapshot order; flows of other kinds are left out.
    [[nodiscard]] std::vector<editor::CardReference> references() const {
        std::vector<editor::CardReference> found;
        for (const auto& flow : state().snapshot().solutionFlows())
            if (flow->scopeKind() == SolutionFlowScopeKind::problem || flow->scopeKind() == SolutionFlowScopeKind::section)
                found.push_back({flow->scopeKind(), flow->scopeRefId()});
        return found;
    }
    // Looks up the arguments' node and the references again on each call, because an edit may have
    // replaced either. A failed ASSERT leaves only this helper, so the calling test carries on
    // with its next step.
    void expectFresh(editor::NodeCardModelMemo& memo, const NodePtr& argsNode, const std::string& step) {
        const auto args = argsOf(state().findNode(argsNode->id()));
        const auto refs = references();
        const auto cards = memo.problemCards(args, nullptr, nullptr, *container, refs);
        ASSERT_EQ(cards.size(), refs.size());
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const auto fresh = editor::buildProblemNodeCardModel(args, nullptr, nullptr, *container,
                                                                 refs[i].scopeKind, refs[i].scopeRefId);
            const auto& kept = *cards[i];
            const auto where = step + " " + refs[i].scopeRefId.toStdString();
            // Compares the nodes themselves, not their ids: a card still holding the node from
            // before a title change has the right id but fails here.
            EXPECT_EQ(kept.node, fresh.node) << where;
            EXPECT_EQ(kept.session, fresh.session) << where;
            // Both flows must be present or both absent before either is dereferenced.
            ASSERT_EQ(static_cast<bool>(kept.summary.flow), static_cast<bool>(fresh.summary.flow)) << where;
            if (fresh.summary.flow) {
                EXPECT_EQ(kept.summary.flow->id(), fresh.summary.flow->id()) << where;
                // An edit that drops a segment keeps the flow's id, so the segment count is what
                // exposes an outdated flow.
                EXPECT_EQ(kept.summary.flow->segments().size(), fresh.summary.flow->segments().size()) << where;
            }
            EXPECT_EQ(kept.summary.stepLabels, fresh.summary.stepLabels) << where;
            EXPECT_EQ(kept.summary.incomingCounts, fresh.summary.incomingCounts) << where;
        }
    }
};

TEST_F(CardMemoEditsTest, AfterEachEditTheCardsAreAFreshBuildAndOnlyTheChangedOnesAreBuilt) {
    (void)openLoaded();
    const auto argsNode = nodeTitled(QStringLiteral("力学"));
    const auto holder = problemNode();
    ASSERT_TRUE(holder);
    const auto problem = holder->problems()[0];
    NodePtr other;
    // There is no break, so the last matching node wins. It must differ from the holder and the
    // arguments' node and have problems of its own.
    for (const auto& node : state().snapshot().nodes())
        if (node->id() != holder->id() && node->id() != argsNode->id() && !node->problems().empty()) other = node;
    ASSERT_TRUE(other);
    const auto refCount = static_cast<int>(references().size());
    // With at least four references, rebuilding everything would exceed the budget of 2 that
    // several steps set.
    ASSERT_GT(refCount, 3);

    editor::NodeCardModelMemo memo;
    expectFresh(memo, argsNode, "first");
    // The memo starts empty, so the first round builds one card per reference.
    EXPECT_EQ(memo.builds(), refCount);

    struct Step {
        std::string name;
        std::function<void()> edit;
        // Upper limit on the cards a step may rebuild. The lower limit beside it, where it is 1,
        // proves that the edit reached a card and the step did not pass by changing nothing.
        int mostBuilds;
        int leastBuilds = 0;
    };
    // The steps share one state and one memo, so their order matters: the first may copy the node
    // captured at the start, later ones look nodes up again to keep earlier edits, and the undo
    // directly follows the insertion.
    const std::vector<Step> steps{
        {"a title", [&] { notifier()->upsertNode(holder->copyWith({.title = QStringLiteral("改过")}), std::nullopt); },
         2, 1},
        {"the content moved to another node",
         [&] {
             auto problems = state().findNode(other->id())->problems();
             problems.push_back(problem);
             // For a moment both nodes hold the problem; the cards are compared only after the
             // second upsert has emptied the holder.
             notifier()->upsertNode(state().findNode(other->id())->copyWith({.problems = problems}), std::nullopt);
             notifier()->upsertNode(
                 state().findNode(holder->id())->copyWith({.problems = std::vector<editor::ProblemPtr>{}}),
                 std::nullopt);
         },
         4},
        {"a flow of the node",
         [&] {
             notifier()->applyStructureEdit([](const editor::EditMindmapState& now) -> std::optional<editor::StructureEdit> {
                 const auto& flows = now.snapshot().solutionFlows();
                 for (std::size_t i = 0; i < flows.size(); ++i)
                     if (flows[i]->scopeKind() == SolutionFlowScopeKind::problem && !flows[i]->segments().empty()) {
                         // Works on a copy of the segments, then replaces just this one flow in
                         // the list.
                         auto segments = flows[i]->segments();
                         segments.pop_back();
                         return editor::StructureEdit{
                             .solutionFlows = flows.replacedAt(i, flows[i]->copyWith({.segments = segments}))};
                     }
                 // If no problem flow has segments there is nothing to edit, and the step then
                 // fails on its lower limit of 1.
                 return std::nullopt;
             });
         },
         2, 1},
        {"a node added",
         [&] {
             // The new node has no problems or children and no flow is added, so the list of
             // references stays the same.
             notifier()->insertChildAt(1, models::ServerNode::create({.childrenIds = std::vector<protocol::Uuid>{},
                                                                      .title = QStringLiteral("新节点"),
                                                                      .problems = std::vector<editor::ProblemPtr>{}}),
                                       state().findNode(other->id()));
         },
         2},
        {"an undo", [&] { notifier()->undo(); }, 2},
        {"nothing", [] {}, 0},
    };
    for (const auto& step : steps) {
        step.edit();
        // Read after the edit and before the comparison, so the difference covers this step's
        // rebuilds alone. If the first round made 5 builds and the title step makes 1, the counter
        // goes from 5 to 6 and the difference of 1 lies within 1 to 2.
        const int before = memo.builds();
        expectFresh(memo, argsNode, step.name);
        EXPECT_LE(memo.builds() - before, step.mostBuilds) << step.name;
        EXPECT_GE(memo.builds() - before, step.leastBuilds) << step.name;
    }
}

}  // namespace
