#include "account/sign_in/phone_bind_controller.h"

#include "account/auth_gate.h"
#include "account/busy_guard.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/error_record.h"
#include "account/sign_in/form_checks.h"
#include "account/sign_in/sign_in_completion.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/sms_core_module.h"

namespace account::sign_in {

using protocol::models::SmsBindAndLoginDisabledReason;
using protocol::models::SmsPhoneBindException;
using protocol::models::SmsPhoneBindExceptionReason;

const platform::state::NotifierProvider<PhoneBindController> phoneBindControllerProvider(
    QStringLiteral("phoneBindControllerProvider"), app::state::catalogueOptions("phoneBindControllerProvider"));

QString bindConflictBody(const protocol::models::SmsVerifyBindResultV2& result) {
    QString body = QStringLiteral("该手机号已绑定到其他账号。\n若继续，将切换到该手机号对应的原账号，并保留手机号在原账号下。");
    if (result.bindAndLoginEnabled() || !result.bindAndLoginDisabledReason()) return body;
    QString reason;
    switch (*result.bindAndLoginDisabledReason()) {
    case SmsBindAndLoginDisabledReason::oldAccountHasDifferentWechat: reason = QStringLiteral("旧账号已绑定其他微信"); break;
    case SmsBindAndLoginDisabledReason::policyRejected: reason = QStringLiteral("当前策略不允许执行此操作"); break;
    case SmsBindAndLoginDisabledReason::unknown: reason = QStringLiteral("状态暂不可用"); break;
    }
    return body + QStringLiteral("\n\n“绑定并登录”当前不可用：") + reason +
           QStringLiteral("\n请改用旧账号登录，或先找回旧账号后再处理。");
}

void PhoneBindController::clearConflict() {
    if (!state().pendingConflict && !state().conflictPhone) return;
    update([](auto& s) {
        s.pendingConflict = nullptr;
        s.conflictPhone.reset();
    });
}

void PhoneBindController::update(const std::function<void(PhoneBindState&)>& change) {
    if (!isMounted()) return;
    auto next = state();
    change(next);
    setState(std::move(next));
}

QCoro::Task<> PhoneBindController::startBind(std::shared_ptr<app::dialogs::PageContext> page, QString phoneText) {
    if (state().busy) co_return;
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { update([value](auto& s) { s.busy = value; }); });
    auto* client = ref().read(app::state::clientProvider);
    try {
        const auto requestId = co_await client->phoneBind().startBindPhone(phone);
        update([&](auto& s) {
            s.bindRequestId = requestId;
            s.pendingConflict = nullptr;
            s.conflictPhone.reset();
        });
        if (page->isShown()) page->toast(QStringLiteral("验证码已发送"));
    } catch (...) {
        if (page->isShown()) app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("PhoneBindController.startBind"));
    }
}

QCoro::Task<> PhoneBindController::verifyCode(std::shared_ptr<app::dialogs::PageContext> page, QString codeText, QString phoneText) {
    if (state().busy) co_return;
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    auto self = selfGuard();
    const auto now = state();
    if (now.pendingConflict) {
        // Asked again without the server: the stored answer still holds.
        co_await resolveConflict(page, now.conflictPhone.value_or(phone), now.pendingConflict);
        co_return;
    }
    if (!now.bindRequestId) {
        page->toast(QStringLiteral("请先发送验证码"));
        co_return;
    }
    const auto typedCode = requireCode(*page, codeText);
    if (!typedCode) co_return;
    const QString code = *typedCode;
    BusyGuard busy([this](bool value) { update([value](auto& s) { s.busy = value; }); });

    auto* client = ref().read(app::state::clientProvider);
    BindResult result;
    try {
        result = co_await client->phoneBind().verifyBindCodeV2(*now.bindRequestId, code);
    } catch (...) {
        if (page->isShown())
            app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("PhoneBindController.verifyCode"));
    }
    busy.release();
    if (!result || !page->isShown()) co_return;
    if (!result->hasConflict()) {
        co_await finishBind(page, SmsBindFinishDecision::bindAndLogin, phone, result);
        co_return;
    }
    update([&](auto& s) {
        s.pendingConflict = result;
        s.conflictPhone = phone;
    });
    co_await resolveConflict(page, phone, result);
}

QCoro::Task<> PhoneBindController::resolveConflict(std::shared_ptr<app::dialogs::PageContext> page, QString phone,
                                                   BindResult result) {
    auto self = selfGuard();
    const auto prompt = ref().read(bindConflictPromptProvider);
    // A cancel clears the conflict at once: a press on "验证验证码" right
    // after it asks the server again instead of reopening the dialog.
    // Once told, a later clear could wipe a conflict that such a press found.
    bool told = false;
    const auto clearOnCancel = [this, &told](const BindConflictPrompt::Answer& answer) {
        told = true;
        if (!answer) clearConflict();
    };
    const auto answer = co_await prompt->ask(*page, result, clearOnCancel);
    if (!isMounted()) co_return;
    if (!answer) {
        if (!told) clearConflict();
        co_return;
    }
    if (page->isShown()) co_await finishBind(page, *answer, phone, result);
}

QCoro::Task<> PhoneBindController::finishBind(std::shared_ptr<app::dialogs::PageContext> page, SmsBindFinishDecision decision,
                                              QString phoneText, BindResult result) {
    if (state().busy) co_return;
    const auto typed = requirePhone(*page, phoneText);
    if (!typed) co_return;
    const QString phone = *typed;
    auto self = selfGuard();
    const BusyGuard busy([this](bool value) { update([value](auto& s) { s.busy = value; }); });
    // Read before the waits: an account switch replaces the root container.
    auto* client = ref().read(app::state::clientProvider);
    const auto gate = ref().read(authGateProvider.notifier());
    std::exception_ptr failure;
    try {
        const auto grant = co_await client->phoneBind().finishBindPhoneV2(result->bindToken(), phone, decision,
                                                                       result->expectedConflictOwnerAuthUserId());
        co_await client->authSessionManager().updateSignedInUser(grant);
        update([](auto& s) {
            s.pendingConflict = nullptr;
            s.conflictPhone.reset();
        });
        co_await gate->forceRefresh();
        if (isMounted()) goToNextLocation(*page, ref());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const auto record = errorRecordOf<SmsPhoneBindException>(failure);
        const bool changed = record && record->reason() == SmsPhoneBindExceptionReason::conflictStateChanged;
        const bool disabled = record && record->reason() == SmsPhoneBindExceptionReason::bindAndLoginDisabled;
        if (changed || disabled) {
            update([](auto& s) {
                s.bindRequestId.reset();
                s.pendingConflict = nullptr;
                s.conflictPhone.reset();
            });
            if (page->isShown())
                page->toast(changed ? QStringLiteral("账号状态已变化，请重新发送验证码")
                                    : QStringLiteral("当前无法直接切到旧账号，请改用旧账号登录或先找回旧账号"));
        } else if (page->isShown()) {
            app::dialogs::reportPageError(*page, failure, QStringLiteral("PhoneBindController.finishBind"));
        }
    }
}

}  // namespace account::sign_in
