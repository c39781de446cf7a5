#include "body_fixture.h"

#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/richtext/rich_text_controller.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

namespace {

using namespace node_body_testing;
using node_editor::body::ProblemNodeEditor;
namespace rt = platform::richtext;

// The workspace's save and sync looks ask whether an open node editor holds
// a draft the map lacks. A node only opened does not: its editor holds the
// problem contents it fetched (which the map has not loaded) in the form
// its fields write them.
class BodyDraftDetectionTest : public NodeBodyTest {
protected:
    [[nodiscard]] bool pending(const NodePtr& node) const {
        return container->read(workspace::pendingDraftNodeIdsProvider()).contains(node->id());
    }
    [[nodiscard]] std::vector<NodePtr> problemNodes(std::size_t count) const {
        std::vector<NodePtr> nodes;
        for (const auto& node : state().snapshot().nodes())
            if (node->kind() == models::ServerNodeKind::problem && !node->problems().empty() && nodes.size() < count)
                nodes.push_back(node);
        return nodes;
    }
};

TEST_F(BodyDraftDetectionTest, AnOpenedProblemIsNoDraftUntilItsStemChangesAndAfterTheChangeIsUndone) {
    (void)openLoaded();
    const auto node = problemNodes(2).back();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    runFrames();
    EXPECT_FALSE(pending(node)) << "only opened";

    const auto& controller = body->editorAt(0)->stemField()->controller();
    controller->replace(0, 0, rt::Delta().insert(QStringLiteral("x")));
    runFrames();
    EXPECT_TRUE(pending(node)) << "the stem was typed into";

    controller->replace(0, 1, rt::Delta());
    runFrames();
    EXPECT_FALSE(pending(node)) << "the edit was taken back";
}

// The seed's first problems hold every table shape, formulas with their
// trees, pictures and a clip, all as the client stores them.
TEST_F(BodyDraftDetectionTest, TheSeedsRichestProblemsOpenWithoutADraft) {
    (void)openLoaded();
    for (const auto& node : problemNodes(3)) {
        ASSERT_TRUE(openBody<ProblemNodeEditor>(node));
        runFrames();
        EXPECT_FALSE(pending(node)) << node->title().toStdString();
    }
}

}  // namespace
