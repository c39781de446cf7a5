/*
 * Switches a view without flow content between the host's child widget and a load failure block
 * with a retry button. The constructor builds the block once, if at all; from then on the loader's
 * notices and the retry's start and end all go through update(), which asks showsFailure() which
 * of the two to show. A click runs retryFlowLoad() detached, so the retry can outlive the view.
 * The shared alive_ flag tells the code that resumes afterwards whether members may still be
 * touched.
 */
#include "solution_flow/clues/empty_flow_preview.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;

namespace {
const QString kLoadFailed = QStringLiteral("途衡加载失败");
const QString kTapToRetry = QStringLiteral("点击下方按钮重试");
const QString kRetrying = QStringLiteral("正在重试...");
}  // namespace

EmptyFlowPreview::EmptyFlowPreview(bool authorPreview, std::optional<FlowLoadFailure> load, QWidget* child,
                                   QWidget* parent)
    : Themed<QWidget>(parent), authorPreview_(authorPreview), load_(std::move(load)), child_(child) {
    setObjectName(QStringLiteral("empty-flow-preview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout gives the child this view as its parent, so the child is deleted along with it.
    if (child_) column->addWidget(child_);
    // Tests that the failed callback is set, not what it returns: the block is built hidden or
    // shown, ready for a failure that comes later. Without it failure_ stays null and the child is
    // what shows.
    if (authorPreview_ && load_ && load_->failed) {
        failure_ = new QWidget(this);
        failure_->setObjectName(QStringLiteral("flow-load-failure"));
        auto* inner = new QVBoxLayout(failure_);
        inner->setContentsMargins(12, 16, 12, 16);
        inner->setSpacing(6);
        inner->setAlignment(Qt::AlignCenter);
        icon_ = new ui::IconView(ui::icons::errorOutline, 24, failure_);
        icon_->setObjectName(QStringLiteral("flow-load-failure-icon"));
        inner->addWidget(icon_, 0, Qt::AlignHCenter);
        auto* title = new ui::Label(kLoadFailed, ui::TextRole::bodyMedium, ui::ColorRole::foreground, failure_);
        title->setPixelSize(14);
        title->setWeight(500);
        inner->addWidget(title, 0, Qt::AlignHCenter);
        hint_ = new ui::Label(kTapToRetry, ui::TextRole::small, ui::ColorRole::mutedForeground, failure_);
        hint_->setPixelSize(12);
        inner->addWidget(hint_, 0, Qt::AlignHCenter);
        retryButton_ = new ui::Button(QStringLiteral("重试"), ui::ButtonVariant::outline, failure_);
        retryButton_->setObjectName(QStringLiteral("flow-load-retry"));
        retryButton_->setSize(ui::ButtonSize::small);
        inner->addWidget(retryButton_, 0, Qt::AlignHCenter);
        column->addWidget(failure_);
        connect(retryButton_, &ui::Button::clicked, this, [this] {
            // Takes its values as parameters, not captures: a coroutine copies its parameters into
            // its frame, while captures would die with the lambda object when the click handler
            // returns.
            auto run = [](EmptyFlowPreview* self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
                try {
                    co_await self->retryFlowLoad();
                } catch (...) {
                    // With the view gone, the failure is dropped, as self could no longer serve as
                    // the toast's context.
                    if (*alive)
                        app::dialogs::reportError(std::current_exception(), QStringLiteral("EmptyFlowPreview.retry"),
                                                  app::dialogs::ErrorDisplayMode::toast, self);
                }
            };
            platform::async::startDetached(run(this, alive_), QStringLiteral("EmptyFlowPreview.retry"));
        });
        if (load_->observe) {
            std::weak_ptr<bool> alive = alive_;
            changes_ = load_->observe([this, alive] {
                if (!alive.expired()) update();
            });
        }
    }
    // Sets the icon's first colour; later theme changes come through the same method.
    themeChanged();
    update();
}

void EmptyFlowPreview::themeChanged() {
    if (icon_) icon_->setColor(theme().colors.mutedForeground);
}

// Writes false through the shared pointer, since a running retry holds its own copy and reads the
// flag when it resumes.
EmptyFlowPreview::~EmptyFlowPreview() {
    *alive_ = false;
    changes_.close();
}

// The failure stays up while its retry runs: the loader forgets the failure
// as the retry starts, and "正在重试..." shows until it ends.
bool EmptyFlowPreview::showsFailure() const { return failure_ && (retrying_ || load_->failed()); }

// Hides QWidget::update(): a call without arguments in this class refreshes the visible state and
// does not merely ask for a repaint.
void EmptyFlowPreview::update() {
    const bool failed = showsFailure();
    if (child_) child_->setVisible(!failed);
    if (!failure_) return;
    failure_->setVisible(failed);
    hint_->setText(retrying_ ? kRetrying : kTapToRetry);
    // A disabled button hands the key focus to whatever comes next in the
    // window, out of the page: the view keeps it.
    if (retrying_ && retryButton_->hasFocus()) setFocus(Qt::OtherFocusReason);
    retryButton_->setEnabled(!retrying_);
}

QCoro::Task<> EmptyFlowPreview::retryFlowLoad() {
    // A second call during a retry completes at once, without waiting for the first or reporting
    // its outcome.
    if (retrying_ || !load_ || !load_->retry) co_return;
    retrying_ = true;
    update();
    // The flag, not its lifetime: the button's run holds the flag too, and
    // a retry that brings the flow ends after its host replaced this view.
    const auto alive = alive_;
    // Copied into the coroutine's frame, because load_ goes away with the view while the call may
    // still be running.
    const auto retry = load_->retry;
    // Held back so that retrying_ is reset and the view refreshed before the caller sees the
    // error.
    std::exception_ptr failure;
    try {
        co_await retry();
    } catch (...) {
        failure = std::current_exception();
    }
    // After the await, members are touched only behind this check; the rethrow below needs nothing
    // but locals.
    if (*alive) {
        retrying_ = false;
        update();
    }
    if (failure) std::rethrow_exception(failure);
}

// Without a parent the caller owns the box, until a layout or a view such as EmptyFlowPreview
// takes it in.
QWidget* noFlowContentNotice(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("no-flow-content"));
    box->setMinimumHeight(96);
    auto* column = new QVBoxLayout(box);
    auto* text = new ui::Label(QStringLiteral("暂无途衡内容"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground, box);
    text->setPixelSize(14);
    column->addWidget(text, 0, Qt::AlignCenter);
    return box;
}

}  // namespace solution_flow::clues
