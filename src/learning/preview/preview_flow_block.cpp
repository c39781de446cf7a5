#include "learning/preview/preview_flow_block.h"

#include "learning/preview/preview_blocks.h"
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "protocol/models/solution_flow.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"

#include <QPointer>
#include <QVBoxLayout>

namespace learning::preview {

namespace models = protocol::models;

FlowPtr problemFlowIn(const std::vector<FlowPtr>& flows, const QString& contentId) {
    for (const auto& flow : flows)
        if (flow && flow->scopeKind() == models::SolutionFlowScopeKind::problem &&
            flow->scopeRefId().trimmed() == contentId.trimmed())
            return flow;
    return nullptr;
}

PreviewFlowBlock::PreviewFlowBlock(PreviewArgsPtr args, QString contentId, std::optional<QString> stem, QWidget* parent)
    : Themed<QWidget>(parent), args_(std::move(args)), contentId_(std::move(contentId)), stem_(std::move(stem)) {
    setObjectName(QStringLiteral("preview-flow-block"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (args_->flowSource && args_->flowSource->remote) {
        QPointer<PreviewFlowBlock> self(this);
        changes_ = args_->flowSource->remote->observe([self] {
            if (self) self->show();
        });
    }
    show();
}

PreviewFlowBlock::~PreviewFlowBlock() = default;

void PreviewFlowBlock::show() {
    passFocusBeforeDeleting(shown_, this);
    delete shown_;
    shown_ = nullptr;
    flow_ = nullptr;
    const auto& source = args_->flowSource;
    const auto remote = source ? source->remote : nullptr;
    std::optional<std::vector<FlowPtr>> flows;
    if (remote)
        flows = remote->result();
    else
        flows = source ? source->flows : std::vector<FlowPtr>{};
    if (remote && remote->failed()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("preview-flow-failed"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(mutedNotice(QStringLiteral("途衡加载失败"), QStringLiteral("preview-flow-failed-text")));
        auto* retry = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::outline);
        retry->setObjectName(QStringLiteral("preview-flow-retry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        const std::weak_ptr<RemoteSolutionFlowLoader> weak = remote;
        connect(retry, &QAbstractButton::clicked, this, [weak] {
            if (const auto loader = weak.lock())
                platform::async::startDetached(loader->retry(), QStringLiteral("PreviewFlowBlock.retry"));
        });
        shown_ = outlinedBox(box, QMargins(0, 0, 0, 0));
    } else if (!flows) {
        shown_ = outlinedBox(mutedNotice(QStringLiteral("途衡加载中…"), QStringLiteral("preview-flow-loading")),
                             QMargins(12, 12, 12, 12));
    } else if (auto flow = problemFlowIn(*flows, contentId_)) {
        flow_ = flow;
        auto* view = new solution_flow::clues::ReadonlySolutionFlowView(
            {.flow = flow, .viewportKey = contentId_, .stemQuestion = stem_});
        view->setMinimumHeight(360);
        shown_ = outlinedBox(view, QMargins(4, 4, 4, 4));
    } else {
        shown_ = outlinedBox(mutedNotice(QStringLiteral("暂无途衡"), QStringLiteral("preview-flow-none")),
                             QMargins(12, 12, 12, 12));
    }
    layout()->addWidget(shown_);
}

}  // namespace learning::preview
