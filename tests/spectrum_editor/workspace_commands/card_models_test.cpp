#include "workspace_fixture.h"

#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/cards/node_card_model.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/scripted_flow_logic.h"

namespace {

using namespace workspace_testing;
using protocol::models::SolutionFlowScopeKind;

class CardModelsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        previousLogic = editor::registerSolutionFlowLogic(std::make_shared<editor::testing::ScriptedFlowLogic>());
    }
    void TearDown() override {
        editor::registerSolutionFlowLogic(previousLogic);
        WorkspaceTest::TearDown();
    }
    std::shared_ptr<const editor::SolutionFlowLogic> previousLogic;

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
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto node = problemNode();
    const auto ref = node->problems()[0]->contentId()->toString();
    const auto session = openSession(node, QStringLiteral("草稿标题"));
    const auto local = editor::buildProblemNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                         SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(local.session, session);
    EXPECT_EQ(local.node->title(), QStringLiteral("草稿标题"));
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
    ASSERT_TRUE(fallback.node);
    EXPECT_EQ(fallback.node->id(), node->id());
    // The section variant falls back to the arguments' own node.
    const auto own = editor::buildSectionNodeCardModel(argsOf(node), nullptr, nullptr, *container,
                                                       SolutionFlowScopeKind::section, QStringLiteral("x"));
    EXPECT_EQ(own.node->id(), node->id());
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
    EXPECT_EQ(memo.builds(), 1);
    EXPECT_EQ(again.summary.flow, first.summary.flow);
    const auto fresh = editor::buildProblemNodeCardModel(args, nullptr, nullptr, *container,
                                                         SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(fresh.node, first.node);
    EXPECT_EQ(fresh.summary.stepLabels, first.summary.stepLabels);
    // Another index (an edit) builds again.
    notifier()->upsertNode(node->copyWith({.title = QStringLiteral("改过")}), std::nullopt);
    (void)memo.problemCard(argsOf(state().findNode(node->id())), nullptr, nullptr, *container,
                           SolutionFlowScopeKind::problem, ref);
    EXPECT_EQ(memo.builds(), 2);
}

}  // namespace
