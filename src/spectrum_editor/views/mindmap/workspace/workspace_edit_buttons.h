#pragma once

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class Tooltip;
}  // namespace platform::ui

namespace workspace {

// Undo or redo of the spectrum in edit: a ghost icon button that runs
// "mindmap.undo" (or "mindmap.redo") while the history allows it, else the
// same icon muted and without a press. No tooltip.
class HistoryStepButton : public QWidget {
    Q_OBJECT

public:
    enum class Step { undo, redo };
    HistoryStepButton(platform::state::Container& container, Step step, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] bool isActive() const { return active_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    Step step_;
    platform::ui::Button* button_;
    bool active_ = false;
};

[[nodiscard]] inline HistoryStepButton* makeUndoButton(platform::state::Container& container) {
    return new HistoryStepButton(container, HistoryStepButton::Step::undo);
}
[[nodiscard]] inline HistoryStepButton* makeRedoButton(platform::state::Container& container) {
    return new HistoryStepButton(container, HistoryStepButton::Step::redo);
}

// "新增根节点": a plus that opens the add-root sheet once the spectrum has
// loaded; a bare plus while it loads; an error icon with "Error: " and the
// error's text as its tooltip when the load failed.
class AddRootNodeButton : public QWidget {
    Q_OBJECT

public:
    explicit AddRootNodeButton(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] QString tooltipText() const;

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    platform::ui::Button* button_;
    platform::ui::Tooltip* tooltip_;
    bool loaded_ = false;
    bool opening_ = false;
};

}  // namespace workspace
