/*
 * Shows one problem's flow inside a preview, as a loading notice or as a panel. The flows come
 * from a fixed list or a remote loader; each change the loader reports runs show() again, which
 * compares the loader's state with the widgets that exist. The panel is built once and refreshed
 * from then on, reading the flows through a callback that looks them up at the time of each call.
 */
#include "learning/preview/preview_flow_block.h"

#include "learning/preview/preview_blocks.h"
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"
#include "protocol/models/solution_flow.h"
#include "solution_flow/clues/install_solution_flow_panel.h"
#include "solution_flow/clues/solution_flow_panel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace learning::preview {

namespace models = protocol::models;
namespace clues = solution_flow::clues;

// The first match wins and null entries are skipped. Both ids are trimmed, so " 42" matches "42";
// a flow of another scope kind is passed over even when its id is equal.
FlowPtr problemFlowIn(const std::vector<FlowPtr>& flows, const QString& contentId) {
    for (const auto& flow : flows)
        if (flow && flow->scopeKind() == models::SolutionFlowScopeKind::problem &&
            flow->scopeRefId().trimmed() == contentId.trimmed())
            return flow;
    return nullptr;
}

namespace {

// The remote loader as the panel's empty state sees it.
clues::FlowLoadFailure loadFailureOf(const std::shared_ptr<RemoteSolutionFlowLoader>& remote) {
    // Held weakly so that the panel's callbacks do not keep the loader alive. Once it is gone,
    // failed gives false, retry does nothing and observe returns an empty subscription.
    const std::weak_ptr<RemoteSolutionFlowLoader> weak = remote;
    return {.failed = [weak] {
                const auto loader = weak.lock();
                return loader && loader->failed();
            },
            .retry = [weak]() -> QCoro::Task<> {
                // The locked pointer lives as long as the if statement, which keeps the loader
                // alive until the retry has finished.
                if (const auto loader = weak.lock()) co_await loader->retry();
            },
            .observe = [weak](std::function<void()> observer) {
                const auto loader = weak.lock();
                return loader ? loader->observe(std::move(observer)) : platform::state::Subscription{};
            }};
}

}  // namespace

PreviewFlowBlock::PreviewFlowBlock(platform::state::Container& container, PreviewArgsPtr args, QString contentId,
                                   std::optional<QString> stem, platform::richtext::EmbedBuilderList builders,
                                   QWidget* parent)
    : Themed<QWidget>(parent), container_(container), args_(std::move(args)), contentId_(std::move(contentId)),
      stem_(std::move(stem)), builders_(std::move(builders)) {
    setObjectName(QStringLiteral("preview-flow-block"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (args_->flowSource && args_->flowSource->remote) {
        QPointer<PreviewFlowBlock> self(this);
        // The observer can be called when the block is already gone, hence the guarded pointer.
        // show() here is this class's own method, which hides QWidget::show.
        changes_ = args_->flowSource->remote->observe([self] {
            if (self) self->show();
        });
    }
    show();
}

PreviewFlowBlock::~PreviewFlowBlock() = default;

FlowPtr PreviewFlowBlock::shownFlow() const { return panel_ ? panel_->flow() : nullptr; }

// No value means that the remote load has no result yet; an empty list means that there are no
// flows. show() relies on this difference to choose between waiting and building the panel.
std::optional<std::vector<FlowPtr>> PreviewFlowBlock::currentFlows() const {
    const auto& source = args_->flowSource;
    if (source && source->remote) return source->remote->result();
    return source ? source->flows : std::vector<FlowPtr>{};
}

void PreviewFlowBlock::show() {
    const auto remote = args_->flowSource ? args_->flowSource->remote : nullptr;
    // Waiting applies only while there is neither a result nor a failure. A failed load goes on to
    // the panel, which shows the failure.
    if (!currentFlows() && !(remote && remote->failed())) {
        // A retry runs in the panel's failure view, which says so itself.
        if (panel_) return;
        // The loader may report several changes while it is still waiting, and only the first adds
        // the notice.
        if (!loading_) {
            loading_ = outlinedBox(mutedNotice(QStringLiteral("途衡加载中…"), QStringLiteral("preview-flow-loading")),
                                   QMargins(12, 12, 12, 12));
            layout()->addWidget(loading_);
        }
        return;
    }
    passFocusBeforeDeleting(loading_, this);
    delete loading_;
    // Cleared because this method runs again: a stale pointer would be deleted twice.
    loading_ = nullptr;
    if (panel_) {
        // The retry button goes with the failure it sat in: the key focus
        // stays in the preview, where Escape still reaches the page.
        if (panel_->emptyPreview() && currentFlows()) passFocusBeforeDeleting(panel_->emptyPreview(), this);
        panel_->refresh();
        return;
    }
    clues::SolutionFlowPanelInputs inputs;
    inputs.scopeKind = models::SolutionFlowScopeKind::problem;
    inputs.scopeRefId = contentId_;
    QPointer<PreviewFlowBlock> self(this);
    // The flows are looked up at each call and not captured, so the panel finds the result of a
    // load or retry that ended after it was built.
    inputs.resolveFlow = [self]() -> FlowPtr {
        if (!self) return nullptr;
        const auto flows = self->currentFlows();
        return flows ? problemFlowIn(*flows, self->contentId_) : nullptr;
    };
    inputs.stemQuestion = stem_;
    if (!builders_.empty()) inputs.embedBuilders = builders_;
    // A preview of what the author does not edit: no locating, no child
    // pages, and its remote load's failure with "重试".
    inputs.authorPreview = args_->previewOnly;
    if (remote) inputs.loadFailure = loadFailureOf(remote);
    // Only a preview of the author's own node is tied to the edited spectrum; a preview-only panel
    // gets no such link.
    if (!args_->previewOnly && args_->node) clues::useEditSpectrum(inputs, container_, args_->spectrumId, args_->node);
    panel_ = new clues::SolutionFlowPanel(std::move(inputs), this);
    panel_->setObjectName(QStringLiteral("preview-flow-panel"));
    layout()->addWidget(panel_);
}

}  // namespace learning::preview
