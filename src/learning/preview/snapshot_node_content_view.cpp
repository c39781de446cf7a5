/*
 * Shows a node's version from what the caller passes in. The constructor packs node, index and
 * flows into one set of preview arguments with content fetching disabled, then builds either a
 * lecture view or a scrolling list of problems, depending on the node's kind. The arguments are
 * shared by all the problem views. The constructor takes the flows as given; flowsOfNode() is the
 * separate step that narrows a larger list to a node.
 */
#include "learning/preview/snapshot_node_content_view.h"

#include "learning/preview/preview_blocks.h"
#include "learning/preview/preview_content_loading.h"
#include "learning/preview/problem_preview_content.h"
#include "learning/preview/section_preview_content.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/divider.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <QSet>
#include <QVBoxLayout>

namespace learning::preview {

namespace models = protocol::models;

// The scope kind decides which id a flow is compared with, so equal numbers in the two id spaces
// do not mix. For node 7 with a problem of content id "p1", a section flow on "7" and a problem
// flow on " p1 " are kept, while a problem flow on "7" is dropped. Null flows are skipped, and a
// null node gives an empty list.
std::vector<FlowPtr> flowsOfNode(const std::vector<FlowPtr>& flows, const NodePtr& node) {
    std::vector<FlowPtr> kept;
    if (!node) return kept;
    QSet<QString> problemIds;
    for (const auto& problem : node->problems())
        if (const auto id = editor::ProblemSlotIdentity::contentIdOf(*problem)) problemIds.insert(id->trimmed());
    const auto nodeId = node->id().toString();
    for (const auto& flow : flows) {
        if (!flow) continue;
        const auto ref = flow->scopeRefId().trimmed();
        const bool section = flow->scopeKind() == models::SolutionFlowScopeKind::section && ref == nodeId;
        const bool problem = flow->scopeKind() == models::SolutionFlowScopeKind::problem && problemIds.contains(ref);
        if (section || problem) kept.push_back(flow);
    }
    return kept;
}

SnapshotNodeContentView::SnapshotNodeContentView(platform::state::Container& container, NodePtr node,
                                                 std::int64_t spectrumId,
                                                 std::shared_ptr<const editor::MindMapIndex> mindMapIndex,
                                                 std::vector<FlowPtr> solutionFlows, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("snapshot-node-content"));
    auto args = std::make_shared<PreviewContentArgs>();
    args->spectrumId = spectrumId;
    // The problems the version lacks are told apart below; the preview's
    // own load takes only those it can show.
    auto shown = node->problems();
    std::erase_if(shown, [](const ProblemPtr& problem) { return !problem || !problem->content(); });
    // The node is copied only if a problem was dropped. With three problems, one of them without
    // content, the arguments get a copy holding two, while the list below still walks the original
    // three.
    args->node = shown.size() == node->problems().size() ? node : node->copyWith({.problems = std::move(shown)});
    args->index = std::move(mindMapIndex);
    // The version brings its own contents: nothing is fetched.
    args->contentSource = ProblemContentSource{.kind = ProblemContentSourceKind::disabled};
    args->flowSource = NodePreviewFlowSource{.flows = std::move(solutionFlows)};
    // Set before any child is made: the problem views' provider keys compare the arguments by
    // identity, so they must all get this same pointer.
    args_ = args;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Any kind other than problem is treated as a lecture text. Its state is filled straight from
    // the node, without going through the content provider.
    if (node->kind() != models::ServerNodeKind::problem) {
        auto* area = new platform::ui::ScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        auto* inner = new QWidget;
        auto* padded = new QVBoxLayout(inner);
        padded->setContentsMargins(8, 8, 8, 8);
        padded->addWidget(new SectionPreviewContent(container, args_, PreviewContentState{.node = node, .title = node->title()}));
        padded->addStretch();
        // Qt wants the inner widget's layout in place before setWidget(), which also takes
        // ownership of the widget.
        area->setWidget(inner);
        column->addWidget(area);
        return;
    }
    // Asks the original node, so a node whose problems all lack content shows one notice for each
    // of them and not "暂无题目".
    if (node->problems().empty()) {
        column->addWidget(mutedNotice(QStringLiteral("暂无题目"), QStringLiteral("snapshot-no-problems")), 1);
        return;
    }
    auto* list = new QWidget;
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(8, 8, 8, 8);
    items->setSpacing(8);
    bool first = true;
    for (const auto& problem : node->problems()) {
        // A divider goes before each problem but the first: three problems get two, whether or not
        // their content is there.
        if (!first) items->addWidget(new platform::ui::Divider);
        first = false;
        // The notice takes the problem's own place in the list, so the others keep their order.
        if (!problem->content()) {
            items->addWidget(mutedNotice(QStringLiteral("该题无可用快照内容"), QStringLiteral("snapshot-problem-missing")));
            continue;
        }
        items->addWidget(new ProblemPreviewContent(container, args_, problem));
    }
    // Takes up the spare height, so a short list stays at the top.
    items->addStretch();
    auto* area = new platform::ui::ScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(list);
    column->addWidget(area);
}

}  // namespace learning::preview
