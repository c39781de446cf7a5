#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class Button;
class IconView;
class Label;
}  // namespace platform::ui

namespace solution_flow::clues {

// A remote flow load as the empty state sees it: whether it failed, a
// retry, and its start and end notices. The preview hosts adapt their
// loader to it; the node editors have none.
struct FlowLoadFailure {
    std::function<bool()> failed;
    std::function<QCoro::Task<>()> retry;
    std::function<platform::state::Subscription(std::function<void()>)> observe;
};

// What a flow view shows without flow content: its child (the host's empty
// text), or, in an author preview whose remote load failed, "途衡加载失败"
// with "重试".
class EmptyFlowPreview : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    EmptyFlowPreview(bool authorPreview, std::optional<FlowLoadFailure> load, QWidget* child, QWidget* parent = nullptr);
    ~EmptyFlowPreview() override;

    [[nodiscard]] bool showsFailure() const;
    [[nodiscard]] bool retrying() const { return retrying_; }
    [[nodiscard]] platform::ui::Button* retryButton() const { return retryButton_; }
    [[nodiscard]] platform::ui::Label* hintLabel() const { return hint_; }

    // Retrying until the loader's retry ends, failed or not; a failure goes on
    // to the caller.
    QCoro::Task<> retryFlowLoad();

protected:
    void themeChanged() override;

private:
    void update();

    bool authorPreview_;
    std::optional<FlowLoadFailure> load_;
    bool retrying_ = false;
    QWidget* child_;
    QWidget* failure_ = nullptr;
    platform::ui::IconView* icon_ = nullptr;
    platform::ui::Label* hint_ = nullptr;
    platform::ui::Button* retryButton_ = nullptr;
    platform::state::Subscription changes_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The muted "暂无途衡内容" the flow views show as the empty preview's child.
[[nodiscard]] QWidget* noFlowContentNotice(QWidget* parent = nullptr);

}  // namespace solution_flow::clues
