#pragma once

#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Alert;
class Button;
class Label;
class TextArea;
}  // namespace platform::ui

namespace library::ai {

// "AI 建谱草稿": the author's prompt, the progress while the server writes
// the draft, and the outcome as an alert. It watches the controller, which
// therefore lives exactly as long as the dialog.
class AiDraftDialog : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit AiDraftDialog(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextArea* prompt() const { return prompt_; }
    [[nodiscard]] platform::ui::Button* cancelButton() const { return cancel_; }
    [[nodiscard]] platform::ui::Button* retryButton() const { return retry_; }
    [[nodiscard]] platform::ui::Button* generateButton() const { return generate_; }
    [[nodiscard]] QWidget* progressRow() const { return progress_; }
    [[nodiscard]] platform::ui::Alert* resultAlert() const { return alert_; }

private:
    void updateFromState();
    QCoro::Task<> generate();
    QCoro::Task<> retry();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::TextArea* prompt_;
    QWidget* progress_;
    platform::ui::Alert* alert_;
    platform::ui::Button* cancel_;
    platform::ui::Button* retry_;
    platform::ui::Button* generate_;
};

// Opens the dialog over `context` (the editor) and waits for it to close.
QCoro::Task<> openAiDraftDialog(QWidget* context, platform::state::Container& container);

}  // namespace library::ai
