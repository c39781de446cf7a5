/*
 * Shows a loading page until the shared access id provider holds this route's id, then the
 * learning page. The watcher runs updateFromState, which either switches to the learning page or
 * schedules one copy of the id for after the frame; the copy changes the provider, and that brings
 * the watcher round again.
 */
#include "app/router/learning_screen.h"

#include "app/router/route_error_page.h"
#include "app/router/route_learning_access_id_provider.h"
#include "app/router/screen_registry.h"
#include "platform/async/frame_scheduler.h"
#include "platform/router/router.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace app::router {

namespace {

QWidget* buildLoadingPage() {
    auto* page = new platform::ui::PageScaffold;
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->addWidget(new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::medium), 0, 0, Qt::AlignCenter);
    page->setContent(content);
    return page;
}

}  // namespace

LearningScreen::LearningScreen(platform::state::Container& container, platform::router::Router& router,
                               platform::router::RouteState state, std::int64_t accessId, QWidget* parent)
    : QWidget(parent), container_(container), router_(&router), state_(std::move(state)), accessId_(accessId) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    loadingPage_ = buildLoadingPage();
    stack_->addWidget(loadingPage_);
    // Comes last because the callback uses stack_ and loadingPage_, which must exist before the
    // first refresh.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { updateFromState(); });
    watcher_->refresh();
}

LearningScreen::~LearningScreen() = default;

void LearningScreen::setAccessId(std::int64_t accessId) {
    if (accessId == accessId_) return;
    accessId_ = accessId;
    pendingAccessId_.reset();
    watcher_->refresh();
}

bool LearningScreen::showsLearningPage() const {
    return learningPage_ != nullptr && stack_->currentWidget() == learningPage_;
}

void LearningScreen::updateFromState() {
    const auto current = watcher_->watch(routeLearningAccessIdProvider);
    if (current == accessId_) {
        pendingAccessId_.reset();
        showLearningPage();
        return;
    }
    // Keeps repeated runs from scheduling the same copy twice. With route id 5 and provider value
    // 3, the first run schedules a copy of 5, a second run finds 5 pending and only shows the
    // loading page, and after the copy the ids match.
    if (pendingAccessId_ != accessId_) {
        pendingAccessId_ = accessId_;
        // The screen may be deleted before the frame ends; the QPointer is null by then and the
        // callback does nothing.
        platform::async::addPostFrameCallback(
            [self = QPointer<LearningScreen>(this), id = accessId_] {
                if (self) self->copyAfterFrame(id);
            });
    }
    showLoadingPage();
}

void LearningScreen::copyAfterFrame(std::int64_t id) {
    // The route moved on to another id before the frame: that id's own copy
    // is scheduled by the build that saw it.
    if (accessId_ != id) return;
    auto notifier = container_.read(routeLearningAccessIdProvider.notifier());
    if (notifier->current() != id) notifier->set(id);
    pendingAccessId_.reset();
}

void LearningScreen::showLearningPage() {
    // Built once and kept in the stack, so a later id shows the same widget. If that widget is
    // deleted, the QPointer turns null and the page is built anew.
    if (learningPage_ == nullptr) {
        QWidget* page = nullptr;
        const auto* builder = registeredScreen(screens::learningPage);
        if (builder != nullptr && router_ != nullptr) {
            page = (*builder)(ScreenContext{container_, *router_, state_}, NoArguments{});
        }
        // Covers no registered builder, a router already gone and a builder that returned null.
        if (page == nullptr) page = routeNotFoundPage(state_);
        learningPage_ = page;
        stack_->addWidget(page);
    }
    stack_->setCurrentWidget(learningPage_);
}

void LearningScreen::showLoadingPage() { stack_->setCurrentWidget(loadingPage_); }

}  // namespace app::router
