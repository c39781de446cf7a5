/*
 * Watches the learning page's state and keeps one child view that fits it: an error view, an empty
 * page before the first value, the mode picker or the problem view. The watcher's callback runs
 * update, which picks the view and passes it to show, and show retires the one before. The problem
 * view is remembered in problem_ so that it can take new states in place, while the others are
 * built anew.
 */
#include "learning/page/learning_page_body.h"

#include "app/shared_views/small_shared_views.h"
#include "learning/page/learning_access.h"
#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"
#include "learning/page/learning_mode_picker.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/learning_problem_view.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/page_scaffold.h"

#include <QVBoxLayout>

namespace learning::page {

LearningPageBody::LearningPageBody(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("learning-page-body"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Refreshed only once watcher_ is assigned, because update() reads it.
    watcher_->refresh();
}

void LearningPageBody::show(QWidget* view) {
    if (shown_ == view) return;
    if (shown_) {
        // The press that led here may still be running in the old view.
        shown_->hide();
        // Deletion waits for the event loop, which is why the view is hidden first; otherwise both
        // views would take up room in the layout until then.
        shown_->deleteLater();
    }
    shown_ = view;
    layout()->addWidget(view);
}

namespace {

// The name of the spectrum behind the access, once the reader's accesses
// have loaded and one of them is it.
std::optional<QString> spectrumNameOf(const platform::state::AsyncValue<ViewerAccesses>& accesses,
                                      std::int64_t learningSpectrumId) {
    const auto* loaded = accesses.valueOrNull();
    if (!loaded) return std::nullopt;
    for (const auto& access : loaded->accesses)
        if (access && access->id() == learningSpectrumId)
            return access->spectrum() ? std::optional(access->spectrum()->spectrumName()) : std::nullopt;
    return std::nullopt;
}

}  // namespace

void LearningPageBody::update() {
    const auto value = watcher_->watch(learningPageProvider);
    // An error that is being reloaded falls through to the value checks, so a value still held
    // stays on screen.
    if (value.hasError() && !value.isReloading()) {
        problem_ = nullptr;
        show(new app::shared_views::AsyncErrorView(value.error(), value.stackTrace()));
        return;
    }
    const auto* state = value.valueOrNull();
    if (state == nullptr) {
        problem_ = nullptr;
        auto* empty = new platform::ui::PageScaffold;
        empty->setObjectName(QStringLiteral("learning-page-initial-empty"));
        empty->setContent(new QWidget);
        show(empty);
        return;
    }
    // A pending gate without a node goes to the problem view, not to the picker.
    if (!state->currentNode && !state->pendingDirectoryGate) {
        problem_ = nullptr;
        show(new LearningModePicker(*state, spectrumNameOf(watcher_->watch(viewerClientProvider), state->learningSpectrumId)));
        return;
    }
    // Reusing the view keeps its widgets across publishes, where a new one would start from
    // nothing.
    if (problem_ && shown_ == problem_) {
        problem_->setState(*state);
        return;
    }
    problem_ = new LearningProblemView(container_, *state);
    show(problem_);
}

}  // namespace learning::page
