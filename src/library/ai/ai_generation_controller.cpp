/*
 * Carries a prompt through one generation: check the input, send the request, verify that the
 * editor still holds the same spectrum, inject the draft and report the number of warnings. Each
 * stage is published as controller state, which the dialog draws, and most outcomes also raise a
 * toast. A response without success goes to handleGenerationError, which can offer a recharge and
 * then call generateAndInject again. The boolean results are true only when a draft was injected.
 */
#include "library/ai/ai_generation_controller.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/ai/ai_draft_injection.h"
#include "library/publish/publish_toasts.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/services/session_interfaces.h"

namespace library::ai {

namespace models = protocol::models;
using Status = AiGenerationUiStatus;

// Disposed along with its last watcher, so the remembered input does not carry over to a dialog
// opened later.
const platform::state::NotifierProvider<AiGenerationController> aiGenerationControllerProvider{
    QStringLiteral("aiGenerationControllerProvider"), platform::state::kAutoDispose};

namespace {

const QString kReasonText = QStringLiteral("AI 建谱需要消耗积分（仅在草稿生成并通过校验后扣费）");
const QString kShortBalance = QStringLiteral("余额不足，请充值后重试");

std::optional<editor::EditMindmapState> editedState(platform::state::Container& container) {
    if (container.isDisposed()) return std::nullopt;
    return container.read(editor::editMindmapProvider.notifier())->currentState();
}

// A blank message counts as none, so callers fall back to their own text instead of showing an
// empty alert.
std::optional<QString> serverMessage(const models::AiGenerationResponse& response) {
    if (!response.errorMessage()) return std::nullopt;
    QString text = response.errorMessage()->trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

void toast(const QPointer<QWidget>& context, const QString& text, bool warning) {
    if (!context) return;
    if (warning)
        publish::showWarningToast(context, text);
    else
        publish::showPlainToast(context, text);
}

}  // namespace

// The server's own text comes first, then a sentence for the error code, then the general one.
QString aiGenerationErrorText(const models::AiGenerationResponse& response) {
    if (auto text = serverMessage(response)) return *text;
    if (!response.errorCode()) return QStringLiteral("生成失败，请稍后重试");
    switch (*response.errorCode()) {
        case models::AiGenerationErrorCode::moderationRejected: return QStringLiteral("内容未通过审核，请调整后重试");
        case models::AiGenerationErrorCode::invalidInput: return QStringLiteral("输入不合法，请检查后重试");
        case models::AiGenerationErrorCode::aiTimeout: return QStringLiteral("生成超时，请稍后重试");
        case models::AiGenerationErrorCode::parseFailed: return QStringLiteral("生成结果解析失败，请重试");
        case models::AiGenerationErrorCode::staleSnapshot: return QStringLiteral("当前编辑快照已过期，请刷新后重试");
        case models::AiGenerationErrorCode::lockConflict: return QStringLiteral("检测到编辑冲突，请刷新后重试");
        case models::AiGenerationErrorCode::insufficientBalance: return kShortBalance;
        // These codes leave the switch and share the general sentence with a response that has no
        // code.
        case models::AiGenerationErrorCode::invalidSpectrumData:
        case models::AiGenerationErrorCode::unknown: break;
    }
    return QStringLiteral("生成失败，请稍后重试");
}

void AiGenerationController::fail(const QPointer<QWidget>& context, const QString& text) {
    // Clears the cost too, or the points of an earlier balance shortage would remain beside an
    // unrelated failure.
    setState(state().copyWith(Status::failure, {.message = text, .clearCost = true}));
    toast(context, text, true);
}

// The input is taken by value because the coroutine outlives the caller's expression, and because
// retryLast passes lastInput_, which this method assigns again. The container is only a reference
// and must last until the task ends.
QCoro::Task<bool> AiGenerationController::generateAndInject(QPointer<QWidget> context,
                                                            platform::state::Container& container, QString input,
                                                            bool isRetry) {
    auto self = selfGuard();
    const QString trimmed = input.trimmed();
    // Checked before the input is remembered, so a blank attempt leaves the previous prompt
    // available for a retry.
    if (trimmed.isEmpty()) {
        fail(context, QStringLiteral("请输入有效文本后再试"));
        co_return false;
    }
    // Stored ahead of the remaining checks: a failure because the editor is not ready can then be
    // retried with the same text.
    lastInput_ = trimmed;
    const auto before = editedState(container);
    // Empty when there is no edit state, no spectrum or a spectrum without an id; the request
    // needs that id, so all three end as not ready.
    const auto spectrumId = before && before->spectrum() ? before->spectrum()->id() : std::nullopt;
    if (!spectrumId) {
        fail(context, QStringLiteral("编辑态尚未就绪，请稍后重试"));
        co_return false;
    }
    // Clearing the message also takes the alert of the previous attempt off the dialog while this
    // one runs.
    setState(state().copyWith(isRetry ? Status::retrying : Status::loading, {.clearMessage = true, .clearCost = true}));
    try {
        // The record's own writer: absent optional fields (the idempotency
        // key) are left out of the request.
        const auto request = models::AiGenerationRequest::create({.spectrumId = *spectrumId,
                                                                  .inputText = trimmed,
                                                                  .schemaVersion = 1,
                                                                  .promptVersion = QStringLiteral("draft-v1"),
                                                                  .modelVersion = QStringLiteral("mock-v1")});
        auto& client = *container.read(app::state::clientProvider);
        const auto response = co_await client.aiSpectrum().generateDraft(request);
        // The dialog can be closed during the request. The draft is then dropped without touching
        // the spectrum or the state.
        if (!context || !isMounted()) co_return false;
        // Thrown inside the try, so a null response is reported the same way as a failed call.
        if (!response) throw platform::StateError(QStringLiteral("generateDraft returned null"));
        // Awaited here and not merely returned, so that an exception from the recharge step also
        // lands in the catch below.
        if (!response->success()) co_return co_await handleGenerationError(context, container, response, trimmed);
        if (!response->draftPayload()) {
            fail(context, QStringLiteral("生成失败：服务端未返回草稿"));
            co_return false;
        }
        // Read again because the request took time: merging into the state from before it would
        // discard edits made since. The id comparison stops a draft from entering a different
        // spectrum.
        const auto now = editedState(container);
        if (!now || !now->spectrum() || now->spectrum()->id() != spectrumId) {
            fail(context, QStringLiteral("编辑态已变化，请重试 AI 建谱"));
            co_return false;
        }
        injectDraft(container, *now, *response->draftPayload());
        // The state in now predates the draft, so the count needs a third read. If the container
        // has been disposed by then, the count is taken as 0.
        const auto injected = editedState(container);
        const int hints = injected ? countFixHints(container, *injected) : 0;
        const QString count = QString::number(hints);
        // No warnings gives the plain sentence; with 3, the alert and the toast both name the
        // number 3.
        setState(state().copyWith(
            Status::success,
            {.message = hints < 1 ? QStringLiteral("已生成草稿")
                                  : QStringLiteral("已生成草稿，发现 ") + count + QStringLiteral(" 条待修复提示"),
             .clearCost = true}));
        toast(context,
              hints < 1 ? QStringLiteral("已注入 AI 草稿，请人工复核后发布")
                        : QStringLiteral("已注入 AI 草稿，发现 ") + count + QStringLiteral(" 条提示，请人工复核后发布"),
              false);
        co_return true;
    } catch (...) {
        if (!isMounted()) co_return false;
        const auto error = std::current_exception();
        // Sets the state directly instead of calling fail, since reportError below is asked to
        // show a toast and fail would add another.
        setState(state().copyWith(Status::failure,
                                  {.message = app::errors::toAppError(error)->userMessage(), .clearCost = true}));
        app::dialogs::reportError(error, QStringLiteral("AiGenerationController.generateAndInject"),
                                  app::dialogs::ErrorDisplayMode::toast, context);
    }
    co_return false;
}

QCoro::Task<bool> AiGenerationController::handleGenerationError(QPointer<QWidget> context,
                                                                platform::state::Container& container,
                                                                models::Ptr<models::AiGenerationResponse> response,
                                                                QString input) {
    auto self = selfGuard();
    // Only a short balance leads on to the recharge offer. An absent code compares as different
    // and gets the general text.
    if (response->errorCode() != models::AiGenerationErrorCode::insufficientBalance) {
        fail(context, aiGenerationErrorText(*response));
        co_return false;
    }
    const std::int64_t required = response->requiredPoints().value_or(0);
    // Unlike fail, this keeps the required points and the balance in the state. The failure is
    // published before the offer, so the dialog is no longer busy while the recharge is open.
    setState(state().copyWith(Status::failure, {.message = serverMessage(*response).value_or(kShortBalance),
                                                .requiredPoints = required,
                                                .currentBalance = response->currentBalance()}));
    if (!context) {
        toast(context, kShortBalance, true);
        co_return false;
    }
    auto* offer = editor::rechargeOffer();
    // Three outcomes follow: true for paid, false for a payment still to be confirmed, and nullopt
    // for cancelled, which also covers the case that no offer is registered.
    const std::optional<bool> paid =
        offer ? co_await offer->showRechargeDialogIfAuthor(std::make_shared<app::dialogs::WidgetPageContext>(context),
                                                           response->currentBalance(), kReasonText, required)
              : std::nullopt;
    // Context and controller are checked again because the recharge dialog may have been open for
    // long. The new attempt is a full one with its own request, so a balance that is still short
    // brings the offer back.
    if (paid == true && context && isMounted()) co_return co_await generateAndInject(context, container, input, true);
    if (paid == false) {
        toast(context, QStringLiteral("支付确认中，到账后请重新发起 AI 建谱"), true);
    } else if (!paid) {
        toast(context, QStringLiteral("已取消充值，AI 建谱未执行"), true);
    }
    co_return false;
}

QCoro::Task<bool> AiGenerationController::retryLast(QPointer<QWidget> context, platform::state::Container& container) {
    auto self = selfGuard();
    // With nothing to retry only a toast appears; the state is left as it was.
    if (!lastInput_ || lastInput_->trimmed().isEmpty()) {
        toast(context, QStringLiteral("暂无可重试的 AI 生成请求"), true);
        co_return false;
    }
    co_return co_await generateAndInject(context, container, *lastInput_, true);
}

void AiGenerationController::injectDraft(platform::state::Container& container, const editor::EditMindmapState& state,
                                         const models::AiGenerationDraftPayload& draft) const {
    // Hands over the controller's own id source instead of the default random one, so the ids of
    // the merge come from wherever the controller was told to take them.
    injectAiDraft(*container.read(editor::editMindmapProvider.notifier()), state, draft, freshUuid_);
}

int AiGenerationController::countFixHints(platform::state::Container& container,
                                          const editor::EditMindmapState& state) const {
    return countAiFixHints(container, state);
}

}  // namespace library::ai
