#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

namespace learning::preview {

// One problem's flow in a preview: from the arguments' flow list, or from
// their remote loader (loading, the flow, or "途衡加载失败" with "重试").
// A problem whose flow came back empty reads "暂无途衡".
class PreviewFlowBlock : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `stem`: the problem's stored stem, which the flow's stem card quotes.
    PreviewFlowBlock(PreviewArgsPtr args, QString contentId, std::optional<QString> stem = std::nullopt,
                     QWidget* parent = nullptr);
    ~PreviewFlowBlock() override;

    // The flow shown, or null.
    [[nodiscard]] const FlowPtr& shownFlow() const { return flow_; }

private:
    void show();

    PreviewArgsPtr args_;
    QString contentId_;
    std::optional<QString> stem_;
    FlowPtr flow_;
    QWidget* shown_ = nullptr;
    platform::state::Subscription changes_;
};

// The problem's flow in a list (scope problem, that content id); null when none.
[[nodiscard]] FlowPtr problemFlowIn(const std::vector<FlowPtr>& flows, const QString& contentId);

}  // namespace learning::preview
