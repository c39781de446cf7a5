/*
 * Stacks an update strip above the page and derives its visibility from two values: prompt_, the
 * gate result that asks for an update, and dismissed_, set by the later button. A gate change goes
 * through refresh(), which rewrites both, while a resume only clears dismissed_. Either way
 * showState() then shows or hides the strip. The update button launches from the stored prompt and
 * changes neither value.
 */
#include "app/shell/soft_update_banner.h"

#include "app/dialogs/report_error.h"
#include "app/shell/update_launcher.h"
#include "app/state/app_config_provider.h"
#include "app/version/resume_watcher.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/surface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace app::shell {

namespace {

// The strip's fill comes from the theme, so it follows theme changes.
class BannerStrip : public platform::ui::Themed<QWidget> {
public:
    using Themed::Themed;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), theme().colors.primaryContainer); }
};

}  // namespace

SoftUpdateBanner::SoftUpdateBanner(platform::state::Container& container, QWidget* child, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), strip_(new BannerStrip(this)), child_(child) {
    setObjectName(QStringLiteral("soft-update-banner"));
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    auto* text = new platform::ui::Label(QString::fromUtf8(kSoftUpdateText), platform::ui::TextRole::bodyMedium);
    text->setWordWrap(true);
    update_ = new platform::ui::Button(QString::fromUtf8(kUpdateNow), platform::ui::ButtonVariant::primary);
    later_ = new platform::ui::Button(QString::fromUtf8(kUpdateLater), platform::ui::ButtonVariant::secondary);
    row->addWidget(text, 1);
    row->addWidget(update_);
    row->addSpacing(8);
    row->addWidget(later_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip_);
    // The stretch of 1 gives the page the height that the strip leaves, and all of it while the
    // strip is hidden.
    if (child_) column->addWidget(child_, 1);

    connect(update_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(startUpdate(), QStringLiteral("SoftUpdateBanner.startUpdate")); });
    connect(later_, &QAbstractButton::clicked, this, [this] {
        dismissed_ = true;
        showState();
    });
    // Clearing the flag does not bring the strip up by itself: with prompt_ empty it stays hidden.
    resume_ = new app::version::ResumeWatcher([this] {
        dismissed_ = false;
        showState();
    }, this);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    // refresh() works through watcher_, so the first run has to wait until the pointer is set.
    watcher_->refresh();
}

// isHidden() reads the strip's own flag, so the answer holds even before the banner's window is
// shown; isVisible() would be false then.
bool SoftUpdateBanner::isStripShown() const { return !strip_->isHidden(); }

void SoftUpdateBanner::refresh() {
    const auto gate = watcher_->watch(app::version::versionGateProvider);
    const auto* value = gate.valueOrNull();
    // Each new value of the gate (a refresh on resume) undoes "稍后".
    dismissed_ = false;
    // No value yet, another mode or a missing policy all clear the prompt. The result is copied
    // because value points into the local gate.
    if (value && value->mode == app::version::VersionGateMode::softPrompt && value->policy) {
        (void)watcher_->watch(app::config::appConfigProvider);
        prompt_ = *value;
    } else {
        prompt_.reset();
    }
    showState();
}

void SoftUpdateBanner::showState() { strip_->setVisible(prompt_.has_value() && !dismissed_); }

QCoro::Task<> SoftUpdateBanner::startUpdate() {
    if (!prompt_ || !prompt_->policy) co_return;
    // Policy, address and launcher are copied before the await, since a gate change may reset
    // prompt_ while the launch runs. Nothing after the await touches a member, so the banner may
    // be destroyed meanwhile.
    const auto policy = *prompt_->policy;
    const auto supportUrl = container_.read(app::config::appConfigProvider).supportUrl;
    const auto launch = container_.read(updateLauncherProvider);
    try {
        (void)co_await launch(policy, supportUrl);
    } catch (...) {
        // The banner shows no outcome; the failure still reaches the log.
        app::dialogs::reportError(std::current_exception(), QStringLiteral("SoftUpdateBanner.startUpdate"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
}

}  // namespace app::shell
