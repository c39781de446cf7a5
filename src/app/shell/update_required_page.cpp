/*
 * Shows the blocking screen and runs the update behind its one button. refresh() fills the message
 * and the version from the gate, while startUpdate() carries busy_ and error_ through a launch.
 * showState() turns those two fields into the button and the error line. refresh() ends there as
 * well, so a gate change in the middle of a launch keeps the busy look.
 */
#include "app/shell/update_required_page.h"

#include "app/errors/to_app_error.h"
#include "app/shell/update_launcher.h"
#include "app/state/app_config_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app::shell {

using app::version::versionGateProvider;

UpdateRequiredPage::UpdateRequiredPage(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("update-required-page"));
    auto* column = new QWidget(this);
    column->setMaximumWidth(420);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    auto* title = new platform::ui::Label(QString::fromUtf8(kUpdateRequiredTitle), platform::ui::TextRole::headlineSmall);
    message_ = new platform::ui::Label({}, platform::ui::TextRole::bodyMedium);
    message_->setWordWrap(true);
    version_ = new platform::ui::Label({}, platform::ui::TextRole::bodySmall);
    button_ = new platform::ui::Button(QString::fromUtf8(kGoToUpdate));
    // Every child of the column takes its full width, the button too.
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    errorLabel_ = new platform::ui::Label({}, platform::ui::TextRole::bodyMedium);
    errorLabel_->setColorRole(platform::ui::ColorRole::destructive);
    errorLabel_->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(message_);
    layout->addSpacing(8);
    layout->addWidget(version_);
    layout->addSpacing(24);
    layout->addWidget(button_);
    layout->addSpacing(12);
    layout->addWidget(errorLabel_);

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // In a page 1000 wide the column stops at its maximum of 420 and the stretches share the rest,
    // 290 on each side. In a narrow page the weight of 100 to 1 gives it nearly the full width.
    row->addWidget(column, 100);
    row->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(1);

    connect(button_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(startUpdate(), QStringLiteral("UpdateRequiredPage.startUpdate")); });
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    // Comes after the assignment because refresh() reads the gate through watcher_.
    watcher_->refresh();
}

void UpdateRequiredPage::refresh() {
    const auto gate = watcher_->watch(versionGateProvider);
    const auto* value = gate.valueOrNull();
    // While the gate has no value, or one without a policy, the default text stands in. The
    // version line needs only a value, so it can show beside the default text.
    const bool withPolicy = value && value->policy;
    message_->setText(withPolicy ? value->policy->message : QString::fromUtf8(kDefaultBlockedMessage));
    version_->setVisible(value != nullptr);
    if (value) version_->setText(QStringLiteral("当前版本：") + value->currentVersion);
    showState();
}

void UpdateRequiredPage::showState() {
    button_->setText(QString::fromUtf8(busy_ ? kUpdateBusy : kGoToUpdate));
    button_->setEnabled(!busy_);
    errorLabel_->setVisible(error_.has_value());
    // Without an error the text is emptied too, so the hidden label keeps no old message.
    errorLabel_->setText(error_.value_or(QString()));
}

QCoro::Task<> UpdateRequiredPage::startUpdate() {
    if (busy_) co_return;
    // The page can be destroyed during either await, so this pointer is tested after each one
    // before a member is touched. What is needed in between lives in locals of the coroutine.
    const QPointer<UpdateRequiredPage> self(this);
    auto& container = container_;
    const auto gate = co_await container.read(versionGateProvider.future());
    // Without a policy there is nothing to launch; returning before busy_ is set leaves the button
    // enabled.
    if (!self || !gate.policy) co_return;
    busy_ = true;
    error_.reset();
    showState();
    const auto supportUrl = container.read(app::config::appConfigProvider).supportUrl;
    const auto launch = container.read(updateLauncherProvider);
    std::optional<QString> failure;
    bool launched = false;
    try {
        const auto outcome = co_await launch(*gate.policy, supportUrl);
        launched = outcome.launched;
        failure = outcome.message;
    } catch (...) {
        // Opening an external page can throw: the page must not stay busy.
        failure = app::errors::toAppError(std::current_exception())->userMessage();
    }
    if (!self) co_return;
    busy_ = false;
    // A launch that succeeded drops its message. After an exception launched is still false, so
    // the text from the handler is shown; a failure without a message leaves the error line
    // hidden.
    error_ = launched ? std::nullopt : failure;
    showState();
}

}  // namespace app::shell
