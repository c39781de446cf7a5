/*
 * Declares a bar that keeps no copy of the presentation state, so its owner must call setState
 * after each change.
 */
#pragma once

#include "learning/presentation/presentation_state.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace learning {

// The counter "已揭示 k / N" between "上一步" and "下一步".
class StepRevealBar : public QWidget {
    Q_OBJECT

public:
    StepRevealBar(std::function<void()> onPrevious, std::function<void()> onNext, QWidget* parent = nullptr);
    void setState(const PresentationState& state);

    [[nodiscard]] platform::ui::Button* previousButton() const { return previous_; }
    [[nodiscard]] platform::ui::Button* nextButton() const { return next_; }
    [[nodiscard]] QString counterText() const;

private:
    // Set in the constructor and owned by the bar through Qt's parent relation, so pointers handed
    // out end with it.
    platform::ui::Button* previous_;
    platform::ui::Button* next_;
    platform::ui::Label* counter_;
};

}  // namespace learning
