/*
 * Runs a two-step credit of a user's balance: a preview request, then an apply request that
 * carries the grant request id from that preview. Both steps are coroutines started by button
 * presses, and they read the input fields directly. The preview answer decides whether the apply
 * section is open, so an edit of the phone, amount or note clears the answer and closes the
 * section. Changes to the busy flags or the preview are followed by refresh(), which derives the
 * state of the controls from them. After a wait, each coroutine checks that the page still exists
 * before it touches a member.
 */
#include "admin/balance_credit/admin_user_balance_credit_page.h"

#include "admin/balance_credit/balance_credit_lines.h"
#include "admin/balance_credit/confirm_phrase_dialog.h"
#include "admin/page_failure_text.h"
#include "admin/panels/console_form.h"
#include "admin/panels/mono_text_panel.h"
#include "app/server/server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "community/feedback/busy_button.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "platform/ui/text_field.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::AdminUserBalanceCreditNote;

// The drop-down lists the notes in this order. Each option carries the enum's integer value, which
// note() casts back.
constexpr AdminUserBalanceCreditNote kNotes[] = {
    AdminUserBalanceCreditNote::rechargeBackfill, AdminUserBalanceCreditNote::activityGift,
    AdminUserBalanceCreditNote::issueCompensation, AdminUserBalanceCreditNote::otherAdjustment};

const QString kBadAmount = QStringLiteral("请填写正整数加款金额");

}  // namespace

// Builds the whole column before connecting any signal, so filling in the starting values here
// cannot trigger invalidate(). The final refresh() needs all controls and the opacity effect to
// exist, and it starts the page with the apply section closed.
AdminUserBalanceCreditPage::AdminUserBalanceCreditPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-user-balance-credit-page"));
    auto* column = consolePageColumn(this, 8);

    column->addWidget(consoleTitle(QStringLiteral("用户余额加款")));
    auto* description = new platform::ui::Label(
        QStringLiteral("运营入账：只增加可商用桶，不累加充值统计，不触发返利。须先预检再入账；改手机号、金额或事由后须重新预检。"),
        platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addWidget(consoleHeading(QStringLiteral("预检")));

    phone_ = new platform::ui::TextField;
    phone_->setObjectName(QStringLiteral("admin.userBalanceCredit.phoneField"));
    column->addWidget(labelled(QStringLiteral("目标用户手机号"), phone_));
    amount_ = new platform::ui::TextField;
    amount_->setObjectName(QStringLiteral("admin.userBalanceCredit.amountField"));
    // This is only a hint to input methods. Pasted or typed text can still hold other characters,
    // so readCreditAmount() makes the real check.
    amount_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(labelled(QStringLiteral("加款金额（信用）"), amount_));
    noteSelect_ = new platform::ui::Select;
    noteSelect_->setObjectName(QStringLiteral("admin.userBalanceCredit.noteDropdown"));
    std::vector<platform::ui::Select::Option> options;
    for (const auto value : kNotes) options.push_back({static_cast<int>(value), protocol::models::label(value)});
    noteSelect_->setOptions(std::move(options));
    noteSelect_->setValue(static_cast<int>(AdminUserBalanceCreditNote::rechargeBackfill));
    column->addWidget(labelled(QStringLiteral("事由"), noteSelect_));

    previewButton_ = new community::feedback::BusyButton(QStringLiteral("预检"));
    previewButton_->setObjectName(QStringLiteral("admin.userBalanceCredit.previewButton"));
    column->addWidget(previewButton_, 0, Qt::AlignLeft);
    previewError_ = errorLine(QStringLiteral("admin.userBalanceCredit.previewError"));
    column->addWidget(previewError_);
    previewPanel_ = new MonoTextPanel;
    previewPanel_->setObjectName(QStringLiteral("admin.userBalanceCredit.previewPanel"));
    column->addWidget(previewPanel_);
    column->addSpacing(24);

    applySection_ = new QWidget;
    applySection_->setObjectName(QStringLiteral("admin.userBalanceCredit.applySection"));
    auto* apply = new QVBoxLayout(applySection_);
    apply->setContentsMargins(0, 0, 0, 0);
    apply->setSpacing(8);
    apply->addWidget(consoleHeading(QStringLiteral("入账")));
    reason_ = new platform::ui::TextField;
    reason_->setObjectName(QStringLiteral("admin.userBalanceCredit.reasonField"));
    apply->addWidget(labelled(QStringLiteral("reason（必填，审计，至少 4 字）"), reason_));
    applyButton_ = new community::feedback::BusyButton(QStringLiteral("确认入账"));
    applyButton_->setObjectName(QStringLiteral("admin.userBalanceCredit.applyButton"));
    apply->addWidget(applyButton_, 0, Qt::AlignLeft);
    applyError_ = errorLine(QStringLiteral("admin.userBalanceCredit.applyError"));
    apply->addWidget(applyError_);
    resultPanel_ = new MonoTextPanel;
    resultPanel_->setObjectName(QStringLiteral("admin.userBalanceCredit.resultPanel"));
    apply->addWidget(resultPanel_);
    // The section owns the effect. refresh() casts it back without a check, so an effect of
    // another type here would break that cast.
    applySection_->setGraphicsEffect(new QGraphicsOpacityEffect(applySection_));
    column->addWidget(applySection_);
    column->addStretch(1);

    // These three inputs drop the preview when they change. The reason field is not connected: it
    // can be written or corrected after the preview without closing the section.
    connect(phone_, &platform::ui::TextField::textChanged, this, [this] { invalidate(); });
    connect(amount_, &platform::ui::TextField::textChanged, this, [this] { invalidate(); });
    connect(noteSelect_, &platform::ui::Select::chosen, this, [this] { invalidate(); });
    connect(previewButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(runPreview(), QStringLiteral("AdminUserBalanceCreditPage.preview"));
    });
    connect(applyButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(runApply(), QStringLiteral("AdminUserBalanceCreditPage.apply"));
    });
    refresh();
}

bool AdminUserBalanceCreditPage::canApply() const { return canApplyCredit(preview_); }

AdminUserBalanceCreditNote AdminUserBalanceCreditPage::note() const {
    return static_cast<AdminUserBalanceCreditNote>(noteSelect_->value().toInt());
}

// Clears the answers of both steps. The refresh() inside setPreview() closes the apply section at
// once, while the two error lines keep their text.
void AdminUserBalanceCreditPage::invalidate() {
    setPreview(nullptr);
    setResult(nullptr);
}

// A null pointer means no preview and empties the panel. The stored answer, its text and the apply
// section change together here, so assigning preview_ directly would leave them out of step.
void AdminUserBalanceCreditPage::setPreview(
    protocol::models::Ptr<protocol::models::AdminUserBalanceCreditPreviewResult> preview) {
    preview_ = std::move(preview);
    previewPanel_->setText(preview_ ? creditPreviewText(*preview_) : QString());
    refresh();
}

// Needs no refresh(), because no control's state depends on the result.
void AdminUserBalanceCreditPage::setResult(protocol::models::Ptr<protocol::models::AdminUserBalanceCreditApplyResult> result) {
    result_ = std::move(result);
    resultPanel_->setText(result_ ? creditResultText(*result_) : QString());
}

// An empty text hides the label, so the layout keeps no room for it.
void AdminUserBalanceCreditPage::setPreviewError(const QString& text) {
    previewError_->setText(text);
    previewError_->setVisible(!text.isEmpty());
}

void AdminUserBalanceCreditPage::setApplyError(const QString& text) {
    applyError_->setText(text);
    applyError_->setVisible(!text.isEmpty());
}

// Sets each control from the flags and the preview alone, so calling it again is harmless.
void AdminUserBalanceCreditPage::refresh() {
    const bool busy = isBusy();
    phone_->setEnabled(!busy);
    amount_->setEnabled(!busy);
    noteSelect_->setEnabled(!busy);
    // A running apply leaves "预检" usable; a running preview does not.
    previewButton_->setBusy(previewing_);
    applyButton_->setBusy(applying_);
    // applyPending_ covers the time the phrase dialog is open, when applying_ is still false.
    // Without it the button would stay enabled behind the dialog.
    applyButton_->setEnabled(canApply() && !applying_ && !applyPending_);
    reason_->setEnabled(!applying_);
    const bool open = canApply();
    // Disabling the section also disables its children, whatever their own enabled state says. The
    // reason field is therefore closed too until a preview passes.
    applySection_->setEnabled(open);
    static_cast<QGraphicsOpacityEffect*>(applySection_->graphicsEffect())->setOpacity(open ? 1.0 : 0.5);
}

// Sends the preview request and stores either its answer or an error text. A second call while one
// is running returns without doing anything.
QCoro::Task<> AdminUserBalanceCreditPage::runPreview() {
    if (previewing_) co_return;
    const auto amount = readCreditAmount(amount_->text());
    if (!amount) {
        setPreviewError(kBadAmount);
        // An unreadable amount also drops the earlier preview, so it cannot be applied under the
        // error message.
        invalidate();
        co_return;
    }
    // Set before invalidate(), whose refresh() then already shows the button busy and locks the
    // inputs.
    previewing_ = true;
    setPreviewError({});
    invalidate();
    // The page can be destroyed while the request is running. The guard turns null then, and the
    // coroutine must leave before using any member.
    const QPointer<AdminUserBalanceCreditPage> self(this);
    const QString reason = reason_->text().trimmed();
    try {
        // A blank reason is sent as no value. The preview does not require one, unlike the apply
        // step.
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminUserBalanceCredit()
                          .previewUserBalanceCredit(phone_->text().trimmed(), *amount, note(),
                                                    reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
        if (!self) co_return;
        setPreview(std::move(answer));
    } catch (...) {
        if (!self) co_return;
        // The preview was cleared before the request, so after a failure the apply section stays
        // closed.
        setPreviewError(pageFailureText(container_, std::current_exception()));
    }
    // Success and failure both arrive here. The refresh() within setPreview() still saw the page
    // as busy, so a last one is needed to unlock the inputs.
    previewing_ = false;
    refresh();
}

// Checks the input, asks for the phrase, then sends the write. Every exit after applyPending_ is
// set must clear it while the page lives, or the button would stay disabled.
QCoro::Task<> AdminUserBalanceCreditPage::runApply() {
    if (applying_ || applyPending_ || !canApply()) co_return;
    const auto amount = readCreditAmount(amount_->text());
    if (!amount) {
        setApplyError(kBadAmount);
        co_return;
    }
    const QString reason = reason_->text().trimmed();
    // The length is taken after trimming and counts UTF-16 units: "  ab  " counts as 2 and is
    // refused.
    if (reason.size() < 4) {
        setApplyError(QStringLiteral("reason 至少 4 个字符"));
        co_return;
    }
    // canApply() above proved that the preview and its id exist, so both dereferences hold. The id
    // is copied before the dialog opens and stays the same through the waits.
    const QString grantRequestId = *preview_->grantRequestId();
    // A phrase missing from the configuration becomes an empty one, which the dialog never lets
    // anyone confirm, so nothing is written.
    const QString phrase = container_.read(app::config::appConfigProvider).balanceCreditConfirmPhrase.value_or(QString());
    const QPointer<AdminUserBalanceCreditPage> self(this);
    applyPending_ = true;
    // The checks passed: an earlier check's message no longer holds.
    setApplyError({});
    refresh();
    const auto typed = co_await askConfirmPhrase(this, balanceCreditConfirmTexts(), phrase);
    if (!self) co_return;
    // On cancel only the pending flag has to be undone. The result of an earlier apply is still
    // shown, as it is cleared only after the phrase is given.
    if (!typed) {
        applyPending_ = false;
        refresh();
        co_return;
    }
    // applyPending_ stays set as well, so there is no gap between the dialog and the write in
    // which a second apply could start.
    applying_ = true;
    setApplyError({});
    setResult(nullptr);
    refresh();
    try {
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminUserBalanceCredit()
                          .applyUserBalanceCredit(phone_->text().trimmed(), *amount, note(), reason, grantRequestId,
                                                  *typed);
        if (!self) co_return;
        setResult(std::move(answer));
    } catch (...) {
        if (!self) co_return;
        setApplyError(pageFailureText(container_, std::current_exception()));
    }
    // The preview is kept after success and failure alike, so the section stays open and another
    // press uses the same grant id.
    applying_ = false;
    applyPending_ = false;
    refresh();
}

}  // namespace admin
