/*
 * Runs the growth dashboard: the constructor builds the widgets once, and render() then redraws
 * them from pinned_, preset_, loading_, summary_ and errorMessage_. The first show restores the
 * stored pin and loads; pinning, unpinning, choosing a preset other than custom and applying
 * custom days all lead to the same loadGrowthDashboard(). A load sets loading_, shows the spinner,
 * awaits the server and renders a summary or an error. The coroutines hold a QPointer to the page
 * and test it after an await before touching members, because the page can be destroyed while they
 * wait.
 */
#include "admin/growth/admin_growth_dashboard_page.h"

#include "admin/growth/growth_cards.h"
#include "admin/growth/growth_window.h"
#include "admin/growth/pinned_invite_code.h"
#include "admin/page_failure_text.h"
#include "admin/panels/console_form.h"
#include "app/dialogs/report_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/select.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::AdminGrowthTimeWindowPreset;

// The order here is the order of the choices in the select. Each value travels through the select
// as an int and is cast back in onWindowPresetChanged().
constexpr AdminGrowthTimeWindowPreset kPresets[] = {AdminGrowthTimeWindowPreset::last7Days,
                                                     AdminGrowthTimeWindowPreset::last30Days,
                                                     AdminGrowthTimeWindowPreset::custom};

// The key becomes the object name, by which the field can be found. The field has no parent yet,
// so the caller must place it in the page.
platform::ui::TextField* field(const QString& key) {
    auto* edit = new platform::ui::TextField;
    edit->setObjectName(key);
    return edit;
}

}  // namespace

AdminGrowthDashboardPage::AdminGrowthDashboardPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-growth-dashboard-page"));
    auto* column = consolePageColumn(this, 10);

    column->addWidget(consoleTitle(QStringLiteral("宣发看板")));
    auto* description = new platform::ui::Label(
        QStringLiteral("按邀请码查看注册与充值聚合；钉码后刷新仍保持过滤，撤钉看有注册归因的用户。"),
        platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    column->addWidget(description);

    inviteField_ = field(QStringLiteral("admin.growthDashboard.inviteField"));
    column->addWidget(labelled(QStringLiteral("邀请码"), inviteField_));
    auto* pins = new QHBoxLayout;
    pins->setSpacing(8);
    pinButton_ = new platform::ui::Button(QStringLiteral("钉"));
    pinButton_->setObjectName(QStringLiteral("admin.growthDashboard.pinButton"));
    unpinButton_ = new platform::ui::Button(QStringLiteral("撤钉"), platform::ui::ButtonVariant::outline);
    unpinButton_->setObjectName(QStringLiteral("admin.growthDashboard.unpinButton"));
    pins->addWidget(pinButton_);
    pins->addWidget(unpinButton_);
    pins->addStretch(1);
    column->addLayout(pins);
    pinnedLine_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium);
    pinnedLine_->setObjectName(QStringLiteral("admin.growthDashboard.pinnedLine"));
    column->addWidget(pinnedLine_);

    presetSelect_ = new platform::ui::Select;
    presetSelect_->setObjectName(QStringLiteral("admin.growthDashboard.windowPresetSelect"));
    std::vector<platform::ui::Select::Option> options;
    for (const auto preset : kPresets) options.push_back({static_cast<int>(preset), protocol::models::label(preset)});
    presetSelect_->setOptions(std::move(options));
    // Set before the chosen signal is connected below, so showing the initial preset cannot start
    // a load.
    presetSelect_->setValue(static_cast<int>(preset_));
    column->addWidget(labelled(QStringLiteral("时间窗"), presetSelect_));

    // Both day fields and their button share one container, so render() shows or hides them with a
    // single call.
    customBox_ = new QWidget;
    auto* custom = new QVBoxLayout(customBox_);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(10);
    customStart_ = field(QStringLiteral("admin.growthDashboard.customStartField"));
    customEnd_ = field(QStringLiteral("admin.growthDashboard.customEndField"));
    custom->addWidget(labelled(QStringLiteral("自定义开始日（yyyy-MM-dd，上海日历日）"), customStart_));
    custom->addWidget(labelled(QStringLiteral("自定义结束日（yyyy-MM-dd，上海日历日）"), customEnd_));
    applyCustom_ = new platform::ui::Button(QStringLiteral("应用自定义时间窗"));
    applyCustom_->setObjectName(QStringLiteral("admin.growthDashboard.applyCustomButton"));
    custom->addWidget(applyCustom_, 0, Qt::AlignLeft);
    column->addWidget(customBox_);

    result_ = new QWidget;
    result_->setObjectName(QStringLiteral("admin.growthDashboard.result"));
    resultLayout_ = new QVBoxLayout(result_);
    resultLayout_->setContentsMargins(0, 6, 0, 0);
    resultLayout_->setSpacing(12);
    column->addWidget(result_);
    // The stretch takes the spare height, which keeps the content at the top when the result is
    // short.
    column->addStretch(1);

    // A slot cannot await, so the handlers start their coroutine detached. Passing this as context
    // ends the connections with the page.
    connect(pinButton_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(pinInviteCode(), QStringLiteral("AdminGrowthDashboardPage.pin")); });
    connect(unpinButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(unpinInviteCode(), QStringLiteral("AdminGrowthDashboardPage.unpin"));
    });
    connect(presetSelect_, &platform::ui::Select::chosen, this, [this](const QVariant& v) { onWindowPresetChanged(v); });
    connect(applyCustom_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(loadGrowthDashboard(), QStringLiteral("AdminGrowthDashboardPage.load"));
    });
    // Nothing is loading and no pin is known yet: this hides the pin line and the custom days and
    // leaves the result empty until the first show.
    render();
}

// Qt sends a show event each time the page appears, so restoreStarted_ limits the restore to the
// first one. Coming back to the page keeps its figures and typed text without a new request.
void AdminGrowthDashboardPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    // The shell shows a console page only to an operator: the restore (and
    // its load) waits for that.
    if (restoreStarted_) return;
    restoreStarted_ = true;
    platform::async::startDetached(restorePinnedInviteCode(), QStringLiteral("AdminGrowthDashboardPage.restore"));
}

// Must be called from inside a catch block, since it takes the failure from
// std::current_exception(). It is a plain function because a catch block cannot contain co_await.
void AdminGrowthDashboardPage::reportStoreFailure(const QString& label) {
    app::dialogs::reportError(std::current_exception(), label, app::dialogs::ErrorDisplayMode::toast, this);
}

// A call during a running load returns at once and is not queued. loading_ is set before the first
// suspension, so two loads never overlap, and each path on which the page survives has to reset
// it.
QCoro::Task<> AdminGrowthDashboardPage::loadGrowthDashboard(std::optional<QString> inviteCode) {
    if (loading_) co_return;
    loading_ = true;
    errorMessage_.reset();
    std::optional<protocol::Timestamp> startDay;
    std::optional<protocol::Timestamp> endDay;
    // The days are read only for the custom preset; for the others both stay empty and the preset
    // alone describes the window.
    if (preset_ == AdminGrowthTimeWindowPreset::custom) {
        startDay = parseCustomWindowDay(customStart_->text());
        endDay = parseCustomWindowDay(customEnd_->text());
        // One unreadable day is enough to stop: "2025-03-01" with an empty end field shows the
        // message and sends no request. loading_ is already true here, so it must be reset before
        // leaving or later loads would be refused.
        if (!startDay || !endDay) {
            errorMessage_ = QStringLiteral("自定义时间窗请填写起止日期（yyyy-MM-dd）");
            summary_.reset();
            loading_ = false;
            render();
            co_return;
        }
    }
    // A code given by the caller wins over the pin; without one the pin is the filter, and with
    // neither the request carries no code.
    const std::optional<QString> code = inviteCode ? inviteCode : pinned_;
    render();
    const QPointer<AdminGrowthDashboardPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminGrowthDashboard()
                          .getGrowthDashboardSummary(code, preset_, startDay, endDay);
        if (!self) co_return;
        // The server's answer decides which pin is shown, even if it differs from the code sent.
        // This changes the member only, not the preference store, and must come before answer is
        // moved from.
        pinned_ = answer->appliedInviteCode();
        summary_ = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        // The old summary goes, so figures of an earlier filter cannot pass for the result of this
        // one. pinned_ stays, and the next load asks with the same code.
        errorMessage_ = pageFailureText(container_, std::current_exception());
        summary_.reset();
    }
    loading_ = false;
    render();
}

// Pinning a blank field means unpinning. Otherwise the code is stored first and shown afterwards,
// so a failed save leaves the former pin and its figures on screen.
QCoro::Task<> AdminGrowthDashboardPage::pinInviteCode() {
    const QString code = inviteField_->text().trimmed();
    if (code.isEmpty()) {
        co_await unpinInviteCode();
        co_return;
    }
    const QPointer<AdminGrowthDashboardPage> self(this);
    try {
        co_await savePinnedInviteCode(code);
    } catch (...) {
        if (self) reportStoreFailure(QStringLiteral("AdminGrowthDashboardPage.pinInviteCode"));
        co_return;
    }
    if (!self) co_return;
    pinned_ = code;
    // Shows the new pin at once, before the server has answered.
    render();
    co_await loadGrowthDashboard(code);
}

// Removes the stored pin before the one in memory, so a failed removal keeps the filter that would
// return at the next start. The text in the invite field is left alone.
QCoro::Task<> AdminGrowthDashboardPage::unpinInviteCode() {
    const QPointer<AdminGrowthDashboardPage> self(this);
    try {
        co_await clearPinnedInviteCode();
    } catch (...) {
        if (self) reportStoreFailure(QStringLiteral("AdminGrowthDashboardPage.unpinInviteCode"));
        co_return;
    }
    if (!self) co_return;
    // Has to be cleared before the load, which would otherwise fall back to the old pin.
    pinned_.reset();
    render();
    co_await loadGrowthDashboard();
}

QCoro::Task<> AdminGrowthDashboardPage::restorePinnedInviteCode() {
    const QPointer<AdminGrowthDashboardPage> self(this);
    std::optional<QString> pin;
    try {
        pin = co_await readPinnedInviteCode();
    } catch (...) {
        // No return here: when the store cannot be read, the page reports it and still loads,
        // without a pin.
        if (self) reportStoreFailure(QStringLiteral("AdminGrowthDashboardPage.restorePinnedInviteCode"));
    }
    if (!self) co_return;
    pinned_ = pin;
    if (pin) inviteField_->setText(*pin);
    render();
    co_await loadGrowthDashboard();
}

// An invalid QVariant means no choice and changes nothing. Choosing custom only reveals the day
// fields; the request waits for the apply button, as the days may not be filled in yet.
void AdminGrowthDashboardPage::onWindowPresetChanged(const QVariant& choice) {
    if (!choice.isValid()) return;
    preset_ = static_cast<AdminGrowthTimeWindowPreset>(choice.toInt());
    presetSelect_->setValue(choice);
    render();
    if (preset_ != AdminGrowthTimeWindowPreset::custom)
        platform::async::startDetached(loadGrowthDashboard(), QStringLiteral("AdminGrowthDashboardPage.load"));
}

// Nothing redraws by itself, so code that changes the state must call this afterwards. While
// loading_ is true the inputs are disabled, which keeps the user from starting a load that would
// be dropped.
void AdminGrowthDashboardPage::render() {
    inviteField_->setEnabled(!loading_);
    pinButton_->setEnabled(!loading_);
    unpinButton_->setEnabled(!loading_);
    presetSelect_->setEnabled(!loading_);
    pinnedLine_->setText(pinned_ ? QStringLiteral("当前已钉：") + *pinned_ : QString());
    pinnedLine_->setVisible(pinned_.has_value());
    const bool custom = preset_ == AdminGrowthTimeWindowPreset::custom;
    customBox_->setVisible(custom);
    customStart_->setEnabled(!loading_);
    customEnd_->setEnabled(!loading_);
    applyCustom_->setEnabled(!loading_);
    renderResult();
}

// Rebuilds the result area from nothing. Loading comes before an error and an error before a
// summary, so an older summary still held during a reload is not drawn.
void AdminGrowthDashboardPage::renderResult() {
    // takeAt() hands over the layout item but not its widget, which remains a child of result_. It
    // is hidden at once because deleteLater() acts only when control returns to the event loop,
    // and until then it would show among the new widgets.
    while (auto* item = resultLayout_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (loading_) {
        auto* spinner = new platform::ui::ProgressSpinner;
        spinner->setObjectName(QStringLiteral("admin.growthDashboard.loading"));
        resultLayout_->addWidget(spinner, 0, Qt::AlignLeft);
        return;
    }
    if (errorMessage_) {
        auto* error = new platform::ui::Label(*errorMessage_, platform::ui::TextRole::bodyMedium,
                                              platform::ui::ColorRole::destructive);
        error->setObjectName(QStringLiteral("admin.growthDashboard.error"));
        error->setWordWrap(true);
        resultLayout_->addWidget(error);
        return;
    }
    if (!summary_) return;
    // The notice needs an applied code and a registered total of 0. It does not replace the cards:
    // they follow below it.
    if (summary_->appliedInviteCode() && summary_->registered()->totalCount() == 0) {
        auto* empty = new platform::ui::Label(QStringLiteral("该邀请码暂无匹配注册"), platform::ui::TextRole::bodyMedium,
                                              platform::ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("admin.growthDashboard.emptyState"));
        resultLayout_->addWidget(empty);
    }
    resultLayout_->addWidget(growthRoleCountsCard(QStringLiteral("已注册"),
                                                  QStringLiteral("累计在站用户（已注销不计；不按增长时间窗过滤）"),
                                                  *summary_->registered()));
    resultLayout_->addWidget(growthRoleCountsCard(
        QStringLiteral("注册增长"),
        formatGrowthWindowDays(*summary_) + QStringLiteral(" · 按首次注册日，补填邀请码不改注册日"), *summary_->growth()));
    resultLayout_->addWidget(growthRechargeCard(*summary_->recharge()));
    auto* note = new platform::ui::Label(
        QStringLiteral("只统计仍有注册归因的在站用户（已注销不计）。增长按首次注册日，补填邀请码不改注册日。充值=支付宝到账积分，不含加款、欢迎金、邀请返利。"),
        platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    note->setWordWrap(true);
    resultLayout_->addWidget(note);
}

}  // namespace admin
