#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "solution_flow/model/proposition_highlight.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class Label;
}

// The foot of the expanded clue overlay: which occurrence of the lit clue is
// current, steps to the previous or next one (wrapping both ways) and ends
// the highlight. It changes only the controller.
namespace solution_flow::clues {

inline const QString kNoOccurrence = QStringLiteral("无出现");
inline const QString kClueUnused = QStringLiteral("该线索尚未在任何环节中使用");
inline const QString kExitHighlight = QStringLiteral("退出高亮");

// "第 " + (i + 1) + " / " + n + " 处", or "无出现".
[[nodiscard]] QString traceCounterText(const model::PropositionHighlightController& controller);

class PropositionTraceBar : public platform::ui::Themed<QWidget> {
public:
    PropositionTraceBar(std::shared_ptr<model::PropositionHighlightController> controller,
                        std::function<void()> onExit, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* previousButton() const { return previous_; }
    [[nodiscard]] platform::ui::Button* nextButton() const { return next_; }
    [[nodiscard]] platform::ui::Button* exitButton() const { return exit_; }
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] bool showsNotice() const;

private:
    void refresh();

    std::shared_ptr<model::PropositionHighlightController> controller_;
    std::function<void()> onExit_;
    platform::state::Subscription listener_;
    QWidget* body_ = nullptr;
    platform::ui::Button* previous_ = nullptr;
    platform::ui::Button* next_ = nullptr;
    platform::ui::Button* exit_ = nullptr;
    platform::ui::Label* counter_ = nullptr;
    platform::ui::Label* notice_ = nullptr;
};

}  // namespace solution_flow::clues
