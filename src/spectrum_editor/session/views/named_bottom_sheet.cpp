/*
 * Opens a UI kit sheet and keeps a dialog scope pushed while it is up. The call finds the state
 * container around the context widget, pushes the scope through a guard object, derives size
 * limits from the window and then awaits the sheet. The guard lives in the coroutine, so the scope
 * follows the sheet's lifetime without a separate close step.
 */
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"

#include <cmath>

namespace editor {

namespace {

platform::ui::SheetSide kitSide(SheetSide side) {
    switch (side) {
        case SheetSide::topToBottom: return platform::ui::SheetSide::top;
        case SheetSide::leftToRight: return platform::ui::SheetSide::left;
        case SheetSide::rightToLeft: return platform::ui::SheetSide::right;
        // Leaves the switch for the final return, which also covers a value outside the
        // enumerators.
        case SheetSide::bottomToTop: break;
    }
    return platform::ui::SheetSide::bottom;
}

// An infinite or NaN limit becomes QWIDGETSIZE_MAX, Qt's value for no maximum, since converting it
// to int would be undefined. A finite one loses its fraction: 639.8 gives 639.
int limit(double value) { return std::isfinite(value) ? static_cast<int>(value) : QWIDGETSIZE_MAX; }

// Pushes the dialog scope for as long as it lives.
class DialogScopeGuard {
public:
    explicit DialogScopeGuard(platform::state::Container& container) : container_(&container) {
        scope_ = container.listen(app::dialogs::activeScopeProvider, [](const auto&) {});
        container.read(app::dialogs::activeScopeProvider.notifier())->pushDialogScope();
    }
    ~DialogScopeGuard() {
        // The container may have been disposed while the sheet was open; it is then not read
        // again.
        if (!container_->isDisposed()) container_->read(app::dialogs::activeScopeProvider.notifier())->popScope();
    }
    // A copy would pop the scope a second time.
    DialogScopeGuard(const DialogScopeGuard&) = delete;
    DialogScopeGuard& operator=(const DialogScopeGuard&) = delete;

private:
    platform::state::Container* container_;
    platform::state::Subscription scope_;
};

}  // namespace

QCoro::Task<QVariant> showNamedBottomSheet(std::function<QWidget*()> builder, QWidget* context, SheetSide side,
                                           QString routeName, bool barrierDismissible) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!container) throw platform::StateError(QStringLiteral("A sheet needs a state container around its view"));
    // Held in the coroutine frame across the co_await, so the scope is popped both after a normal
    // close and when an exception leaves the function.
    const DialogScopeGuard scope(*container);
    const QSize screen = context->window()->size();
    // Measured once from the whole window, not from the context widget; a window resized later
    // does not change the limits of an open sheet.
    const auto box = sheetBoxConstraints(QSizeF(screen), side);
    co_return co_await platform::ui::showSheet(
        context, kitSide(side),
        [builder = std::move(builder), routeName, box]() {
            auto* content = builder();
            content->setObjectName(routeName);
            // The route places the content at its size hint; the limits
            // clamp that placement.
            content->setMaximumSize(limit(box.maxWidth), limit(box.maxHeight));
            return content;
        },
        0, barrierDismissible);
}

}  // namespace editor
