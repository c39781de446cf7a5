/*
 * Shows the dialog in which the author types a prompt, and draws the state of the generation
 * controller onto its widgets. A click on generate or retry starts a detached task that awaits the
 * controller, and the dialog closes itself when the result is true. In the meantime the watcher
 * calls updateFromState, the one place that decides what is visible and enabled once the widgets
 * exist. The tasks therefore never touch the progress row or the alert themselves.
 */
#include "library/ai/ai_draft_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "library/ai/ai_generation_controller.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/text_area.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace library::ai {

namespace ui = platform::ui;

AiDraftDialog::AiDraftDialog(platform::state::Container& container, QWidget* parent)
    : ui::Dialog(QStringLiteral("AI 建谱草稿"), {}, parent), container_(container) {
    setObjectName(QStringLiteral("ai-draft-dialog"));
    setMaxWidth(680 + 48);
    auto* body = new QWidget;
    body->setMinimumWidth(680);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* lead = new ui::Label(QStringLiteral("输入你的创作意图、题型范围或关键知识点，系统会生成可编辑草稿并注入当前题谱。\n"
                                              "注意：草稿仅用于辅助，必须人工复核后再发布。"),
                               ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    lead->setWordWrap(true);
    column->addWidget(lead);
    prompt_ = new ui::TextArea(6, 12);
    prompt_->setObjectName(QStringLiteral("ai_draft_prompt"));
    prompt_->setPlaceholderText(QStringLiteral("例如：请围绕一元二次方程构建“定义-判别式-根的情况-典型例题”的题谱草稿。"));
    column->addWidget(prompt_);

    // Spinner and label share one parent widget, so a single setVisible on it shows or hides both.
    progress_ = new QWidget;
    auto* row = new QHBoxLayout(progress_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::small));
    row->addWidget(new ui::Label(QStringLiteral("AI 正在生成草稿，请稍候..."), ui::TextRole::bodySmall,
                                 ui::ColorRole::mutedForeground));
    row->addStretch(1);
    column->addWidget(progress_);
    alert_ = new ui::Alert;
    alert_->setObjectName(QStringLiteral("ai_draft_result"));
    column->addWidget(alert_);
    setBody(body);

    cancel_ = addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline);
    retry_ = new ui::Button(QStringLiteral("重试"), ui::ButtonVariant::outline);
    addAction(retry_);
    generate_ = new ui::Button(QStringLiteral("生成草稿"), ui::ButtonVariant::primary);
    addAction(generate_);

    const QPointer<AiDraftDialog> self(this);
    connect(retry_, &ui::Button::clicked, this,
            [self] { if (self) platform::async::startDetached(self->retry(), QStringLiteral("AiDraftDialog.retry")); });
    connect(generate_, &ui::Button::clicked, this, [self] {
        if (self) platform::async::startDetached(self->generate(), QStringLiteral("AiDraftDialog.generate"));
    });
    // Created after all the widgets, since its callback touches each of them. The callback also
    // goes through watcher_, so the first refresh has to wait until this assignment is done.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { updateFromState(); });
    // The prompt text is not part of the watched state, so typing has to ask for a refresh itself;
    // otherwise the generate button would stay disabled after the first character.
    connect(prompt_, &ui::TextArea::textChanged, this, [this] { watcher_->refresh(); });
    watcher_->refresh();
}

void AiDraftDialog::updateFromState() {
    const auto state = watcher_->watch(aiGenerationControllerProvider);
    const bool busy = state.isBusy();
    cancel_->setEnabled(!busy);
    // Depends on the status alone: a failure without a message still offers the retry, while the
    // alert below stays hidden.
    retry_->setVisible(state.status == AiGenerationUiStatus::failure);
    // A prompt of blanks counts as empty, in line with the controller, which refuses such input.
    generate_->setEnabled(!busy && !prompt_->text().trimmed().isEmpty());
    progress_->setVisible(busy);
    const QString message = state.message.value_or(QString());
    const bool success = state.status == AiGenerationUiStatus::success && !message.isEmpty();
    const bool failure = state.status == AiGenerationUiStatus::failure && !message.isEmpty();
    alert_->setVisible(success || failure);
    if (success || failure) {
        alert_->setVariant(success ? ui::AlertVariant::primary : ui::AlertVariant::destructive);
        alert_->setIcon(success ? ui::icons::info : ui::icons::errorOutline);
        alert_->setTitle(message);
    }
}

QCoro::Task<> AiDraftDialog::generate() {
    const QPointer<AiDraftDialog> self(this);
    auto controller = container_.read(aiGenerationControllerProvider.notifier());
    // The dialog itself is the context, so the controller's toasts are tied to it and its QPointer
    // turns null when the dialog is destroyed.
    const bool injected = co_await controller->generateAndInject(self.data(), container_, prompt_->text());
    // The dialog may be gone after the wait, hence the second look at self. On false it stays open
    // with the prompt intact and the alert showing the reason.
    if (injected && self) ui::closeModalOf(self);
}

// Sends the input the controller remembers, not the present text of the prompt: text edited after
// a failure goes out through generate.
QCoro::Task<> AiDraftDialog::retry() {
    const QPointer<AiDraftDialog> self(this);
    auto controller = container_.read(aiGenerationControllerProvider.notifier());
    const bool injected = co_await controller->retryLast(self.data(), container_);
    if (injected && self) ui::closeModalOf(self);
}

// The builder captures the container by reference and the dialog keeps that reference, so the
// container has to outlive the dialog. The dialog's result is dropped; callers learn only that it
// has closed.
QCoro::Task<> openAiDraftDialog(QWidget* context, platform::state::Container& container) {
    (void)co_await app::dialogs::showAppDialog([&container] { return new AiDraftDialog(container); }, context);
}

}  // namespace library::ai
