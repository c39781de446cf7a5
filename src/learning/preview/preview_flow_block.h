#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/richtext/embed_view.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

namespace platform::state {
class Container;
}

namespace solution_flow::clues {
class SolutionFlowPanel;
}

namespace learning::preview {

// One problem's 途衡 in a preview: the flow panel over the arguments' flow
// list or their remote loader. While the loader has neither flows nor a
// failure it reads "途衡加载中…"; a failed load is the panel's to show (with
// "重试" in an author preview). Child-node cards open their node's page,
// except in an author preview.
class PreviewFlowBlock : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `stem`: the problem's stored stem, which the flow's stem card quotes;
    // `builders`: the problem's embed builders, which the cards use too.
    PreviewFlowBlock(platform::state::Container& container, PreviewArgsPtr args, QString contentId,
                     std::optional<QString> stem = std::nullopt,
                     platform::richtext::EmbedBuilderList builders = {}, QWidget* parent = nullptr);
    ~PreviewFlowBlock() override;

    // The flow shown, or null.
    [[nodiscard]] FlowPtr shownFlow() const;
    [[nodiscard]] solution_flow::clues::SolutionFlowPanel* panel() const { return panel_; }

private:
    void show();
    [[nodiscard]] std::optional<std::vector<FlowPtr>> currentFlows() const;

    platform::state::Container& container_;
    PreviewArgsPtr args_;
    QString contentId_;
    std::optional<QString> stem_;
    platform::richtext::EmbedBuilderList builders_;
    QWidget* loading_ = nullptr;
    solution_flow::clues::SolutionFlowPanel* panel_ = nullptr;
    platform::state::Subscription changes_;
};

// The problem's flow in a list (scope problem, that content id); null when none.
[[nodiscard]] FlowPtr problemFlowIn(const std::vector<FlowPtr>& flows, const QString& contentId);

}  // namespace learning::preview
